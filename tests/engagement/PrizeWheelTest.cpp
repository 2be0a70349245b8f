// The prize wheel through the real phone-prize panel: the sector a run lands on, the free spin and the video
// spins, payment through the receive flow or the claim pop-up exactly once, and a refused offer costing nothing.
#include "engagement/wheel/PrizeWheel.h"
#include "engine/core/Random.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

using Voltrel::Engagement::PrizeWheel;

constexpr const char* kSpin = "//Iphone12Panel/Box/Content/SpinWheel/spinBtn";

TEST(WheelSteps, ARunEndsOnTheSectorOfItsLastLightStep) {
    const std::pair<int, int> runs[] = {{26, 6}, {32, 7}, {33, 0}, {30, 5}, {37, 4}, {31, 1}};
    for (const auto& [steps, sector] : runs) EXPECT_EQ(PrizeWheel::SectorAfter(steps), sector) << steps;
}

class Wheel : public EngagementTest {
protected:
    // Seeds the game's random source so the next spin lands on `sector`.
    void nextSpinLandsOn(int sector) {
        for (std::uint64_t seed = 1;; ++seed) {
            engine::Random probe(seed);
            if (PrizeWheel::SectorAfter(probe.range(26, 38)) != sector) continue;
            engine.random().seed(seed);
            return;
        }
    }
    // Spins and waits for the light to stop.
    nlohmann::json spin(int sector) {
        nextSpinLandsOn(sector);
        tap(kSpin);
        advance(0.2);
        const nlohmann::json state = run("wheel");
        // While the light runs, the panel cannot be closed.
        EXPECT_FALSE(interactable("//Iphone12Panel/Box/Content/backBtn"));
        advance(9);
        EXPECT_FALSE(run("wheel")["spinning"].get<bool>());
        return state;
    }
    double pieces() { return cash("iPhone12"); }
};

TEST_F(Wheel, TheFreeSpinPaysItsPieceSectorThroughTheClaimPopUpOnce) {
    openPhone();
    EXPECT_EQ(run("wheel")["freeSpins"], 1);
    EXPECT_TRUE(active(std::string(kSpin) + "/spinTextObj"));
    const auto state = spin(6);
    EXPECT_TRUE(state["spinning"].get<bool>());
    EXPECT_EQ(state["event"], "PuzzleiP3");
    ASSERT_EQ(run("phone")["claim"]["event"], "PuzzleiP3");
    tap("//iphone12AdObj/Box/noADBtn");
    run("tap //iphone12AdObj/Box/noADBtn");  // a second press meanwhile changes nothing
    advance(3);
    EXPECT_DOUBLE_EQ(pieces(), 1);
    EXPECT_FALSE(run("phone")["claim"]["open"].get<bool>());
    EXPECT_TRUE(has("DailySpinLastTime"));
    EXPECT_EQ(run("wheel")["freeSpins"], 0);
    EXPECT_TRUE(active(std::string(kSpin) + "/adObj"));
}

TEST_F(Wheel, LaterSpinsNeedAVideoAndPayCashOrDoubledPieces) {
    run("pref set string DailySpinLastTime \"2026-03-14 08:00:00\"");  // today's free spin is used
    openPhone();
    EXPECT_EQ(run("wheel")["freeSpins"], 0);

    run("ads next skip");
    nextSpinLandsOn(2);
    tap(kSpin);
    advance(1);
    EXPECT_FALSE(run("wheel")["spinning"].get<bool>());
    EXPECT_TRUE(interactable(kSpin));

    run("ads next reward");
    spin(2);
    ASSERT_EQ(run("cashout")["receive"]["event"], "Puzzle3");
    collect();
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);

    run("ads next reward");
    spin(5);
    ASSERT_EQ(run("phone")["claim"]["event"], "PuzzleiP2");
    EXPECT_TRUE(active("//iphone12AdObj/Box/multipleObj"));
    run("ads next reward");
    tap("//iphone12AdObj/Box/watchAdBtn");
    advance(4);
    EXPECT_DOUBLE_EQ(pieces(), 2);  // twice the shown piece
}

TEST_F(Wheel, ASpinWhoseSectorIsNotOfferedCostsNeitherTheFreeSpinNorAVideo) {
    openPhone();
    nextSpinLandsOn(0);  // "Puzzle1" is never offered
    tap(kSpin);
    EXPECT_FALSE(run("wheel")["spinning"].get<bool>());
    EXPECT_EQ(run("wheel")["freeSpins"], 1);
    EXPECT_FALSE(has("DailySpinLastTime"));
    EXPECT_FALSE(run("ads state")["inProgress"].get<bool>());
}

TEST_F(Wheel, ACashSectorUnderACoolDownPaysTheOfferItsSpinChecked) {
    openPhone();
    spin(3);  // "Puzzle4": a second query within ten minutes would be refused
    ASSERT_EQ(run("cashout")["receive"]["event"], "Puzzle4");
    collect();
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

TEST_F(Wheel, TheFreeSpinReturnsOnTheNextDateButNotWithTheClockSetBack) {
    const std::pair<const char*, int> opens[] = {
        {"2026-03-13 22:00:00", 0}, {"2026-03-14 23:00:00", 0}, {"2026-03-15 00:01:00", 1}};
    run("pref set string DailySpinLastTime \"2026-03-14 08:00:00\"");
    for (const auto& [date, free] : opens) {
        setDate(date);
        openPhone();
        EXPECT_EQ(run("wheel")["freeSpins"], free) << date;
        closePhone();
    }
}

}  // namespace
}  // namespace engagementtest
