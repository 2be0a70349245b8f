// A label counting down three days from its first showing; the end time is saved under a preference key.
#pragma once

#include <string>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace ToolUtil {

class TimeReciprocal : public engine::Component {
public:
    engine::Ref<engine::Text> _nowTimeText;
    std::string _timeReciprocalKey;

    virtual void SetNewStartTime();
    void AddTime();  // three more days, not saved
    virtual void TimeFinish() {}

    bool running() const { return _isTime; }
    engine::LocalTime endTime() const { return _orgTime; }

    // "71h5m9s": total hours, minutes and seconds without leading zeros.
    static std::string remainingText(std::chrono::seconds left);

protected:
    void onStart() override;
    void onEnable() override;
    void onUpdate(double dt) override;

private:
    engine::LocalTime _orgTime{};
    engine::LocalTime _nowTime{};
    std::chrono::seconds _valueDateTime{0};
    bool _isTime = false;
    engine::Logger _log{"TimeReciprocal"};
};

}  // namespace ToolUtil
