// Delayed actions, string lists, shuffles, time stamps, the pop-up base and the run-long framework object.
#include <cstdlib>
#include <ctime>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ui/DateTimeUtil.h"
#include "services/ui/RandomX.h"
#include "services/ui/Tool.h"
#include "services/ui/UITemplate.h"
#include "services/ui/VoltrelToolUtil.h"
#include "services/ui/WaitToDoSomething.h"
#include "tests/support/EngineFixture.h"

using namespace ToolUtil;

namespace {

// Covers small helpers: timed callbacks, lists saved as joined text, random orders, time stamps, a
// pop-up base and an object that stays for the whole run. Each fixture test has its own engine,
// whose fixed seed makes the random results repeatable and whose frames drive delays and
// animations. The time stamp test needs no engine, but it changes the time zone of the whole
// process and has to put it back.
class UtilityTest : public testsupport::EngineTest {};

TEST_F(UtilityTest, DelayedActionsRunOnceAfterTheirGameTime) {
    std::vector<int> ran;
    // The longer delay is registered first, to show that the order of running follows the delay
    // and not the calls.
    WaitToDoSomething::Instance().WaitForTimeToDo(5, [&] { ran.push_back(5); });
    WaitToDoSomething::Instance().WaitForTimeToDo(0.5, [&] { ran.push_back(1); });
    // Falls due at 1 s, well within the 4.9 s below, and must pass without effect.
    WaitToDoSomething::Instance().WaitForTimeToDo(1, nullptr);
    advance(4.9);
    EXPECT_EQ(ran, std::vector<int>{1});
    advance(0.2);
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    advance(10);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(UtilityTest, StringListsKeepEmptyPiecesAndNeverStoreAnEmptyList) {
    EXPECT_TRUE(Tool::GetStringArray("CashShowADKeys").empty()) << "absent key: no elements at all";
    EXPECT_EQ(Tool::GetStringArray("Absent", ",", "0", 3), (std::vector<std::string>{"0", "0", "0"}));

    ASSERT_TRUE(Tool::SetStringArray("CashShowADKeys", {"PayPal0", "", "BTC1"}));
    // The default separator is a newline, so the empty middle piece shows as two in a row and
    // reading gives three pieces again.
    EXPECT_EQ(engine.prefs().getString("CashShowADKeys"), "PayPal0\n\nBTC1");
    EXPECT_EQ(Tool::GetStringArray("CashShowADKeys"), (std::vector<std::string>{"PayPal0", "", "BTC1"}));
    // The default element and the count apply only to an absent key: five are asked for, but the
    // three stored ones come back.
    EXPECT_EQ(Tool::GetStringArray("CashShowADKeys", "0", 5).size(), 3u);

    // Refused with false, and the stored text stays. Joined, an empty list would look just like a
    // list of one empty piece.
    EXPECT_FALSE(Tool::SetStringArray("CashShowADKeys", {}));
    EXPECT_EQ(engine.prefs().getString("CashShowADKeys"), "PayPal0\n\nBTC1");

    ASSERT_TRUE(Tool::SetStringArray("Pairs", "#", {"a", "b"}));
    EXPECT_EQ(Tool::GetStringArray("Pairs", "#"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(UtilityTest, RandomOrdersAreShuffledPermutations) {
    auto order = Tool::RandomTheNum(8);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Holds for this seed only. Another seed, or another draw made earlier, could give the sorted
    // order, one of 8! = 40320.
    EXPECT_NE(order, sorted) << "seeded engine: this seed does not give the identity";
    EXPECT_TRUE(Tool::RandomTheNum(0).empty());
    for (int i = 0; i < 20; ++i) {
        const double value = RandomX::NextDouble();
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
}

TEST(DateTimeUtilTest, ShortStampsAreSecondsLongOnesMilliseconds) {
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may make the pointer from getenv invalid. After that, old
    // only tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Ten digits are read as seconds and thirteen as milliseconds, so both stamps mean the same
    // instant.
    EXPECT_EQ(engine::formatDateTime(DateTimeUtil::GetTime(1600000000)), "2020-09-13 12:26:40");
    EXPECT_EQ(engine::formatDateTime(DateTimeUtil::GetTime(1600000000000)), "2020-09-13 12:26:40");
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    // Tokyo is nine hours ahead of UTC, so 12:26 becomes 21:26: the result is local time. The 123
    // ms do not show.
    EXPECT_EQ(engine::formatDateTime(DateTimeUtil::GetTime(1600000000123)), "2020-09-13 21:26:40");
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST_F(UtilityTest, PopUpGrowsInWhenShownAndShrinksAwayOnClose) {
    auto& panel = engine.createObject("SignPanel");
    auto& content = panel.createChild("All");
    auto& close = content.createChild("Close");
    close.addComponent<engine::Image>();
    auto& popUp = panel.addComponent<UITemplate>();
    popUp._all = &content;
    popUp._colseBtn = &close.addComponent<engine::Button>();
    // The fields were filled in after the component was added, so the panel is hidden and shown
    // again to start the growth with them in place.
    panel.setActive(false);
    panel.setActive(true);
    frames(1);
    EXPECT_LT(content.localScale().x, 1.0f);
    advance(0.3);
    EXPECT_EQ(content.localScale(), (engine::Vec3{1, 1, 1}));

    engine::TapRouter::tapObject(close);
    // The tap only starts the shrinking: after 0.15 s the panel is still active, and after 0.35 s
    // it is hidden, with the content left at half size.
    advance(0.15);
    EXPECT_TRUE(panel.activeSelf());
    advance(0.2);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(content.localScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(UtilityTest, OnlyTheFirstFrameworkObjectStays) {
    auto& first = engine.createObject("VoltrelToolUtil");
    first.addComponent<VoltrelToolUtil>();
    auto& second = engine.createObject("VoltrelToolUtil");
    // Turns false once the object is gone, when the plain reference second may no longer be used.
    const engine::Ref<engine::SceneObject> copy(&second);
    second.addComponent<VoltrelToolUtil>();
    frames(1);
    EXPECT_TRUE(VoltrelToolUtil::IsVoltrelToolUtil());
    EXPECT_FALSE(first.isDestroyed());
    EXPECT_FALSE(copy) << "a later copy removes itself";
    // The object that stays is moved under the persistent root.
    EXPECT_EQ(first.parent(), &engine.persistentRoot());
}

}  // namespace
