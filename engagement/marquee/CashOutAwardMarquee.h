// The award marquee: a three-day challenge from the first time cash-out is on, with a task set per day (levels,
// gifts, videos); when all three days are done the withdraw button pays a fixed BTC reward once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"
#include "services/ui/UITemplate.h"

namespace Voltrel::Engagement {

class CashOutAwardMarquee : public ToolUtil::UITemplate {
public:
    struct taskType {
        std::string name;  // localization key, the star stands for the target
        int target = 0;    // 0 hides the row
    };
    static constexpr int kDays = 3;

    using DayTasks = std::array<taskType, 3>;  // levels reached, gifts opened, videos viewed
    static inline const std::array<DayTasks, kDays> kTaskTypes{{
        {{{"Reach Lv *", 10}, {"Open * gifts", 6}, {"View * ads", 0}}},
        {{{"Reach Lv *", 20}, {"Open * gifts", 15}, {"View * ads", 20}}},
        {{{"Reach Lv *", 30}, {"Open * gifts", 30}, {"View * ads", 40}}},
    }};

    std::array<DayTasks, kDays> _taskTypes = kTaskTypes;
    engine::Ref<engine::Text> _usdText;
    int _index = 0;
    engine::Template _task;                    // one task row: name text, count text, holder of the check mark
    engine::Ref<engine::SceneObject> _taskParent;
    std::vector<engine::Ref<engine::SceneObject>> _tasks;
    engine::Ref<engine::Button> _withdrawBtn;
    bool _isWithdrawBtn = false;
    engine::Ref<engine::Text> _btcText;
    double _myCash = 0;
    engine::Template _tipsUI;                  // one notice: an image with a text child
    // Between the card's top edge and the HUD's target line, so the notices never run behind the score.
    engine::Vec3 _startPos{0, 630, 0};
    engine::Vec3 _endPos{0, 680, 0};
    float _time = 1;
    std::vector<engine::Ref<engine::SceneObject>> _indexImg;
    bool _isInit = false;
    static inline int Day = 0;                 // whole days added to the clock, for testing
    int _targetCount = 0;
    bool _isFinish = false;

    // Acts on its first call: the challenge starts (or resumes) and starts counting.
    void Init();
    void RefreshTime();
    void RefreshUI();
    bool over() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void AddTarget(const MessageEntity* entity);
    void Withdraw();
    void End();
    bool allDaysDone() const;
    void RequestUsd();
    void MakeNotice();
    engine::LocalTime now() const;

    std::vector<engine::Ref<engine::SceneObject>> _notices;
    Subscriptions _messages;
    int _shown = 0;  // counts showings, so an answer for an earlier showing is dropped
    engine::Logger _log{"<Voltrel>  CashOutAwardMarquee"};
};

}  // namespace Voltrel::Engagement
