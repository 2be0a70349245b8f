// Money labels that glide from one value to the next over a set time.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace ToolUtil {

class RollValue : public engine::Component {
public:
    struct tagDate {
        engine::Ref<engine::Text> label;
        double endValue = 0;
        double startValue = 0;
        bool isRolling = false;
        double tempValue = 0;  // the value shown
        double startTime = 0;  // milliseconds of game time
    };

    tagDate tagDate0;
    tagDate tagDate1;
    std::string prefix;
    std::string suffix;
    double rollDuration = 1000;  // milliseconds
    int point = 2;               // kept for callers; the format always shows two decimals

    void addValueTo(tagDate& tag, double value, bool isRoll, double duration);
    void addValue(tagDate& tag, double value, bool isRoll, double duration);
    void setValue(double value, tagDate& tag);
    void setPrefix(std::string text) { prefix = std::move(text); }
    void setSuffix(std::string text) { suffix = std::move(text); }
    void setPoint(int digits) { point = digits; }
    void setRollDuration(double duration);
    void SetAllStartvalue();

    // Two decimals, "-" for negative numbers; with `hasRadix` large values in 万 (1e4) and 亿 (1e8).
    static std::string formatMoney(double num, int point, bool thousandPoint, bool hasRadix);
    std::string formatMoney(double value) const { return formatMoney(value, point, false, false); }

protected:
    void onStart() override;
    void onUpdate(double dt) override;
    void onDisable() override { holdFrames(false); }

private:
    double nowMs() const;
    void show(tagDate& tag, double value) const;
    void timerFunction(tagDate& tag);
    void holdFrames(bool hold);

    bool _holdingFrames = false;
};

}  // namespace ToolUtil
