// The award marquee: three days of tasks counted from play, the BTC reward paid once, the end of a challenge
// left undone, and the dollar value from a price service that answers, fails or talks nonsense.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "ads/CAd.h"
#include "cashout/CashOutLinks.h"
#include "cashout/MessageArgs.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/messaging/CashOutInfo.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

using Voltrel::CashOutInfo;
using Voltrel::CashOut::sendMessage;
constexpr const char* kPanel = "//CashOutAwardMarquee";
constexpr const char* kButton = "//CashOutAwardMarqueeBtn";
constexpr int kDay = 86400;

class AwardMarquee : public EngagementTest {
protected:
    AwardMarquee() : EngagementTest(featureConfig()) {}
    std::string row(int i) { return "//CashOutAwardMarquee/_all/Tasks/_tasks" + std::to_string(i); }
    void progress(int kind, int times) {
        for (int i = 0; i < times; ++i) sendMessage(CashOutInfo::CashOutAwardMarqueeAddTarget, kind);
    }
    void openPanel() {
        tap(kButton);
        frames(1);
    }
    void watchVideo() {
        advance(1.1);  // a used ad reloads within a second
        run("ads next reward");
        Voltrel::Ad::CAd::Ad().ShowRewardAd("test", "marquee", [] {}, [] {}, [] {});
        advance(0.5);
    }
};

TEST_F(AwardMarquee, ThreeDaysOfTasksFromPlayUnlockTheRewardWhichPaysOnce) {
    EXPECT_EQ(run("pref get CashOutAwardMarqueeDay")["type"], "string");  // started with cash-out
    ASSERT_TRUE(active(kButton));

    // Day 0: ten levels and six gifts; the video row is hidden, so no video is needed.
    winLevel();
    progress(0, 9);
    progress(3, 6);
    watchVideo();  // videos do not count on day 0
    EXPECT_EQ(pref("CashOutAwardMarqueeAD0"), 0);
    openPanel();
    ASSERT_TRUE(active(kPanel));
    EXPECT_EQ(text(row(0) + "/Count"), "10/10");
    EXPECT_FALSE(active(row(2)));
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish0"), 1);
    tap("//CashOutAwardMarquee/_all/_withdrawBtn");
    EXPECT_FALSE(dialogOpen());  // not before all three days
    tap("//CashOutAwardMarquee/_all/_colseBtn");
    advance(0.5);

    // Day 1: 25 levels, 15 gifts, 19 videos, then the twentieth video completes the day.
    run("clock advance " + std::to_string(kDay));
    progress(0, 25);
    progress(3, 15);
    progress(1, 18);
    watchVideo();
    openPanel();
    EXPECT_EQ(text(row(0) + "/Count"), "20/20");
    EXPECT_TRUE(active(row(0) + "/Done/Check"));
    EXPECT_EQ(text(row(2) + "/Count"), "19/20");
    EXPECT_FALSE(active(row(2) + "/Done/Check"));
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish1"), 0);
    watchVideo();
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish1"), 1);
    tap("//CashOutAwardMarquee/_all/_colseBtn");
    advance(0.5);

    // Day 2 done, then the player comes back on day 5: a completed challenge still pays.
    run("clock advance " + std::to_string(kDay));
    progress(0, 30);
    progress(3, 30);
    progress(1, 40);
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish2"), 1);
    run("clock advance " + std::to_string(3 * kDay));
    openPanel();
    ASSERT_TRUE(active(kPanel));
    tap("//CashOutAwardMarquee/_all/_withdrawBtn");
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(run("cashout")["receive"]["event"], "FixBTC3");
    collect();
    EXPECT_NEAR(cash("BTC"), 0.00002, 1e-12);
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish"), 1);
    EXPECT_FALSE(active(kPanel));
    EXPECT_FALSE(active(kButton));
    sendMessage(CashOutInfo::OpenAwardMarqueeView);
    frames(1);
    tap("//CashOutAwardMarquee/_all/_withdrawBtn");
    EXPECT_FALSE(dialogOpen());
}

TEST_F(AwardMarquee, ALevelWonInEitherModeCounts) {
    winLevel();
    EXPECT_EQ(pref("CashOutAwardMarquee_Level0"), 1);
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    prefs.setInt("Scene1index", 4);  // not a multiple of 3: no rating panel over the victory panel
    engine.loadScene(1);
    advance(1.6);
    prefs.setInt("Scene1Victory", 1);
    engine.find("Canvas/VictoryPanel")->setActive(true);
    engine.find("Canvas/VictoryPanel/Pause")->setLocalScale({1, 1, 1});
    ASSERT_EQ(run("tap Canvas/VictoryPanel/Pause/NextSceneButton")["hit"], "NextSceneButton");
    frames(2);
    EXPECT_EQ(pref("CashOutAwardMarquee_Level0"), 2);
}

TEST_F(AwardMarquee, AnUnfinishedChallengeEndsWhenOpenedOnTheFourthDay) {
    progress(0, 10);
    run("clock advance " + std::to_string(3 * kDay));
    openPanel();
    EXPECT_FALSE(active(kPanel));
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish"), 1);
    EXPECT_FALSE(active(kButton));
    // The end's bare "IsCashOutBool" leaves every other entry as cash-out has it: on.
    EXPECT_TRUE(active("//OpenSignView"));
    EXPECT_TRUE(active("//Day_btn"));
    progress(0, 5);  // nothing counts any more
    EXPECT_EQ(pref("CashOutAwardMarquee_Level0"), 10);
}

TEST_F(AwardMarquee, AClockSetBackCountsOnTheFirstDayAndReopensNothing) {
    progress(3, 6);
    progress(0, 10);
    run("clock advance " + std::to_string(-2 * kDay));
    progress(0, 3);
    EXPECT_EQ(pref("CashOutAwardMarquee_Level0"), 13);
    EXPECT_EQ(pref("CashOutAwardMarqueeFinish"), 0);
}

// A price service on loopback whose answer the test sets.
class PriceService {
public:
    PriceService() {
        _server.Get("/v2/assets/bitcoin/markets", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = status;
            response.set_content(body, "application/json");
        });
        port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PriceService() {
        _server.stop();
        _thread.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::atomic<int> requests{0};
    std::atomic<int> status{200};
    std::string body;  // set before the request goes out
    int port = 0;

private:
    httplib::Server _server;
    std::thread _thread;
};

TEST_F(AwardMarquee, TheDollarValueComesFromThePriceServiceAndFailuresAreRetried) {
    constexpr const char* kUsd = "//CashOutAwardMarquee/_all/_usdText";
    openPanel();
    advance(10);
    EXPECT_EQ(text(kUsd), "");  // no price host: no request, the text stays
    tap("//CashOutAwardMarquee/_all/_colseBtn");
    advance(0.5);

    PriceService service;
    engine.singleton<Voltrel::CashOut::CashOutLinks>().priceHost = service.host();
    const struct {
        int status;
        const char* body;
        const char* shown;
        bool retried;
    } cases[] = {
        {200, R"({"data":[{"exchangeId":"a"},{"priceUsd":"50000"}]})", "≈1.00USD", false},
        {200, R"({"data":[{"exchangeId":"a"}]})", "≈1.00USD", false},  // no price at all: the text stays
        {500, "", " ≈ 0 USD", true},
        {200, "not json at all", " ≈ 0 USD", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        service.status = c.status;
        service.body = c.body;
        const int before = service.requests;
        openPanel();
        EXPECT_TRUE(waitFor([&] { return service.requests > before; }));
        for (int i = 0; i < 200; ++i) pumpNetwork();  // the answer is read on the main thread
        EXPECT_EQ(text(kUsd), c.shown);
        const int answered = service.requests;
        advance(4.5);
        for (int i = 0; i < 200 && service.requests == answered; ++i) pumpNetwork();
        EXPECT_EQ(service.requests > answered, c.retried);
        tap("//CashOutAwardMarquee/_all/_colseBtn");
        advance(0.5);
    }
}

}  // namespace
}  // namespace engagementtest
