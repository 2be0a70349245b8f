// Daily task counters: reset on a new network date, claimed through the receive flow, marked when one is due.
#include "engagement/dailytask/Dailytask.h"

#include <chrono>

#include "board/progress/LevelWins.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "engagement/common/EngagementClock.h"
#include "engagement/common/EngagementKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"

namespace Voltrel::Engagement {

using engine::SceneObject;

// Compares a stored counter with a stored target for each of six daily tasks and raises the target
// after a claim. onStart rolls the date over, then wires the rows and sets the marker. A claim
// runs from Get_Money through the receive flow to Consume, which spends the progress and redraws.
// The children of Times must stand in the order of this table, because RefreshRow uses one index
// for both, while Get_Money looks the row up by name.
const std::array<Dailytask::Task, 6> Dailytask::Tasks{{
    {"Time2", board::LevelWins::PassScene1, "MaxPass1", 10, 5, "PayPal", "MergePP"},
    {"Time6", board::LevelWins::PassScene2, "MaxPass2", 15, 5, "Amazon", "MergeAM"},
    {"Time10", "Good", "MaxGood", 20, 5, "PayPal", "MergePP"},
    {"Time20", "Great", "MaxGreat", 15, 4, "Amazon", "MergeAM"},
    {"Time50", "Amazing", "MaxAmazing", 10, 3, "PayPal", "MergePP"},
    {"Time60", "Unbelieveable", "MaxUnbelieveable", 5, 2, "Amazon", "MergeAM"},
}};

namespace {

// Keeps the ten characters of yyyy-MM-dd and drops the time, so any two times on one date compare
// equal.
std::string DateOf(engine::LocalTime time) { return engine::formatDateTime(time).substr(0, 10); }

int DayOfMonth(engine::LocalTime time) {
    return static_cast<int>(unsigned(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)}.day()));
}

}  // namespace

void Dailytask::onStart() {
    if (Day_btn) Day_btn->object().setActive(CashOut::CashOutManager::CashOutBool);
    // Comes before the marker is refreshed below, or counters from an earlier date could light it.
    RollOver();
    _instances = this;
    // This callback can only light the marker; RefreshMarker is what puts it out.
    board::DailyTaskMarker::Install([self = engine::Ref<Dailytask>(this)] {
        if (self) self->PlayAnim(true);
    });
    if (Times)
        for (const auto& row : Times->children()) {
            SceneObject* button = row->findChild("Button");
            SceneObject* slider = row->findChild("Slider");
            SceneObject* count = slider ? slider->findChild("Count") : nullptr;
            // Missing parts are stored as empty references, so each group keeps one entry per
            // child and the index stays the row number.
            Btn_Group.emplace_back(button ? button->component<engine::Button>() : nullptr);
            Slider_Group.emplace_back(slider ? slider->component<engine::Slider>() : nullptr);
            Count_Group.emplace_back(count ? count->component<engine::Text>() : nullptr);
            if (auto& claim = Btn_Group.back())
                claim->clicked().add([self = engine::Ref<Dailytask>(this), name = row->name()] {
                    if (self) self->Get_Money(name);
                });
        }
    if (Day_btn) Day_btn->clicked().add(engine::callOn(*this, &Dailytask::ShowDayPanel));
    if (Exit_btn) Exit_btn->clicked().add(engine::callOn(*this, &Dailytask::CloseDayPanel));
    RefreshMarker();
}

void Dailytask::onDestroy() {
    // When _instances names another object, the installed callback belongs to that one and must
    // stay.
    if (_instances.get() != this) return;
    _instances.reset();
    board::DailyTaskMarker::Uninstall();
}

// The counters belong to one network date; any other date, later or earlier, starts them over.
void Dailytask::RollOver() {
    engine::PreferenceStore& prefs = engine().prefs();
    const engine::LocalTime now = EngagementClock::Now();
    const std::string today = DateOf(now);
    // The full date decides when it is stored. A save with only the day of the month compares that
    // number, say 14 against 15. With neither key, as on a first run, nothing counts as a new day
    // and the counters are kept.
    const bool newDay = prefs.hasKey(EngagementKeys::DailytaskDate)
                            ? prefs.getString(EngagementKeys::DailytaskDate) != today
                            : prefs.hasKey(EngagementKeys::DailytaskDay) &&
                                  prefs.getInt(EngagementKeys::DailytaskDay) != DayOfMonth(now);
    if (newDay) {
        for (const Task& task : Tasks) prefs.deleteKey(task.counterKey);
        // The targets aren't deleted with the counters: removing NextDay is what makes the block
        // below write the first targets again.
        prefs.deleteKey(EngagementKeys::NextDay);
    }
    prefs.setInt(EngagementKeys::DailytaskDay, DayOfMonth(now));
    prefs.setString(EngagementKeys::DailytaskDate, today);
    // On a restart the same day NextDay is still 1, so targets already raised by Consume are kept.
    if (prefs.getInt(EngagementKeys::NextDay) == 0) {
        prefs.setInt(EngagementKeys::NextDay, 1);
        for (const Task& task : Tasks) prefs.setInt(task.targetKey, task.firstTarget);
    }
}

void Dailytask::PlayAnim(bool b) {
    if (!Day_btn) return;
    // The marker is found by position, so it must stay the button's first child.
    if (SceneObject* marker = Day_btn->object().child(0)) marker->setActive(b);
    if (auto* animator = Day_btn->object().component<engine::Animator>()) animator->setBool("IsPlay", b);
}

void Dailytask::RefreshMarker() {
    const engine::PreferenceStore& prefs = engine().prefs();
    bool due = false;
    for (const Task& task : Tasks) due = due || prefs.getInt(task.counterKey) >= prefs.getInt(task.targetKey);
    PlayAnim(due);
}

void Dailytask::RefreshRow(size_t row) {
    const engine::PreferenceStore& prefs = engine().prefs();
    const int counter = prefs.getInt(Tasks[row].counterKey);
    const int target = prefs.getInt(Tasks[row].targetKey);
    // Times may have fewer children than the table has tasks, so each group's size is checked
    // before it is indexed.
    if (row < Btn_Group.size() && Btn_Group[row]) Btn_Group[row]->setInteractable(counter >= target);
    if (row < Count_Group.size() && Count_Group[row])
        Count_Group[row]->setText(std::to_string(counter) + "/" + std::to_string(target));
    // 7 of 10 gives 0.7; a target of 0 shows a full slider instead of dividing by zero.
    if (row < Slider_Group.size() && Slider_Group[row])
        Slider_Group[row]->setValue(target > 0 ? static_cast<float>(counter) / static_cast<float>(target) : 1.f);
}

void Dailytask::ShowDayPanel() {
    if (!Day_Panel) return;
    Day_Panel->setActive(true);
    if (SceneObject* content = Day_Panel->child(0)) {
        engine::Vec3 at = content->localPosition();
        content->setLocalPosition({-1100, at.y, at.z});
        engine::moveLocal(*content, engine::Axis::X, 0, 0.5).withEase(engine::Ease::OutQuint).boundTo(*content);
    }
    // Counters may have changed while the panel was closed, and onStart draws no row, so each
    // opening redraws them all.
    for (size_t row = 0; row < Tasks.size(); ++row) RefreshRow(row);
}

void Dailytask::CloseDayPanel() {
    if (!Day_Panel) return;
    SceneObject* content = Day_Panel->child(0);
    if (!content) {
        Day_Panel->setActive(false);
        return;
    }
    engine::moveLocal(*content, engine::Axis::X, 1500, 0.3)
        .withEase(engine::Ease::OutQuint)
        .boundTo(*content)
        .whenDone([panel = Day_Panel, moved = engine::Ref<SceneObject>(content)] {
            // The panel stays active until the slide to 1500 has ended, or the exit would not be
            // seen.
            if (moved) moved->setLocalPosition({-1100, moved->localPosition().y, moved->localPosition().z});
            if (panel) panel->setActive(false);
        });
}

void Dailytask::Get_Money(std::string_view Btn_name) {
    size_t row = 0;
    while (row < Tasks.size() && Tasks[row].row != Btn_name) ++row;
    const engine::PreferenceStore& prefs = engine().prefs();
    // The row test comes first: an unknown name leaves row at Tasks.size(), past the end of the
    // table.
    if (row == Tasks.size() || prefs.getInt(Tasks[row].counterKey) < prefs.getInt(Tasks[row].targetKey)) {
        RefreshMarker();
        return;
    }
    // The progress is spent only once the player has collected, so a refused or abandoned flow keeps it.
    CashOut::CashOutInstance::Instance().OpenRecvieView(std::string(Tasks[row].currency), std::string(Tasks[row].event),
                                                        [self = engine::Ref<Dailytask>(this), row] {
                                                            if (self) self->Consume(row);
                                                        });
    RefreshMarker();
}

void Dailytask::Consume(size_t row) {
    engine::PreferenceStore& prefs = engine().prefs();
    const Task& task = Tasks[row];
    const int target = prefs.getInt(task.targetKey);
    const int counter = prefs.getInt(task.counterKey);
    // Checked again because the stored numbers may have changed between the tap and the
    // collection.
    if (counter < target) return;
    // The surplus carries over: counter 13, target 10 and step 5 leave 3 of 15.
    prefs.setInt(task.counterKey, counter - target);
    prefs.setInt(task.targetKey, target + task.step);
    RefreshRow(row);
    RefreshMarker();
}

}  // namespace Voltrel::Engagement
