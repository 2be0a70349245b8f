// The online-time tracker on a bare engine: stored time comes back whole, hours included, and moving the device
// clock adds nothing.
#include "engagement/common/EngagementKeys.h"
#include "engagement/sign/OnlineOften.h"
#include "engine/core/DeviceClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using Voltrel::Engagement::EngagementKeys;
using Voltrel::Engagement::OnlineOften;

class OnlineOftenTest : public testsupport::EngineTest {};

TEST_F(OnlineOftenTest, SixtyFiveStoredMinutesComeBackAsSixtyFiveAndAreStoredAgainWithTheirHour) {
    auto& prefs = engine.prefs();
    // Stored before the component is added, so the tracker finds 1 h 5 min 0 s. If the hour were
    // dropped on loading, the check below would read 5 minutes and 1 second.
    prefs.setInt(EngagementKeys::OnlineOftenHours, 1);
    prefs.setInt(EngagementKeys::OnlineOftenMinutes, 5);
    prefs.setInt(EngagementKeys::OnlineOftenSeconds, 0);
    engine::SceneObject& object = engine.createObject("OnlineOften");
    auto& tracker = object.addComponent<OnlineOften>();
    EXPECT_EQ(tracker.GetOnlineOftenTime().count(), 0);  // nothing before the first tick
    advance(1.05);
    EXPECT_EQ(tracker.GetOnlineOftenTime(), std::chrono::minutes{65} + std::chrono::seconds{1});

    engine::SimulatedDeviceClock* clock = engine.simulatedClock();
    ASSERT_NE(clock, nullptr);
    // Jumps a whole day while only one more engine second passes. Time measured by the device
    // clock would gain 24 hours; the limit allows the one further tick, 65 min 2 s.
    clock->advance(86400);
    advance(1);
    EXPECT_LE(tracker.GetOnlineOftenTime(), std::chrono::minutes{65} + std::chrono::seconds{2});

    // The tracker reference must not be used from here on, so the result is read from the
    // preferences. The 65 minutes must be split again into 1 and 5, not stored as 0 and 65.
    engine.destroy(object);
    frames(1);
    EXPECT_EQ(prefs.getInt(EngagementKeys::OnlineOftenHours), 1);
    EXPECT_EQ(prefs.getInt(EngagementKeys::OnlineOftenMinutes), 5);
    EXPECT_LE(prefs.getInt(EngagementKeys::OnlineOftenSeconds), 2);
}

}  // namespace
