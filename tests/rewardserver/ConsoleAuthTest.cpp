// Console sign-in over time: sessions end, a locked address opens again after its window.
#include <gtest/gtest.h>

#include "rewardserver/ConsoleAuth.h"

namespace rewardserver {
namespace {

constexpr const char* token = "operator-token-0123456789-abcdefghij";

TEST(ConsoleAuth, SessionsExpireAndSignInLocksOnlyForItsWindow) {
    auto now = ConsoleAuth::Clock::time_point{} + std::chrono::hours(1000);
    ConsoleAuth auth(token, [&now] { return now; });
    ConsoleAuth::Session session;
    ASSERT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::ok);
    EXPECT_EQ(session.id.size(), 64u);
    EXPECT_NE(session.id, session.csrf);
    now += ConsoleAuth::sessionLifetime - std::chrono::seconds(1);
    EXPECT_TRUE(auth.SessionOf(session.id));
    now += std::chrono::seconds(1);
    EXPECT_FALSE(auth.SessionOf(session.id));

    for (int attempt = 0; attempt < ConsoleAuth::signInAttempts; ++attempt)
        EXPECT_EQ(auth.TrySignIn("127.0.0.1", "guess", session), ConsoleAuth::SignIn::wrong);
    EXPECT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::limited);
    EXPECT_EQ(auth.TrySignIn("10.0.0.9", token, session), ConsoleAuth::SignIn::ok);  // another address
    now += ConsoleAuth::signInWindow + std::chrono::seconds(1);
    EXPECT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::ok);
}

TEST(ConsoleAuth, TheTokenMatchesOnlyWhole) {
    ConsoleAuth auth(token);
    EXPECT_TRUE(auth.TokenMatches(token));
    for (const std::string& other :
         {std::string(""), std::string(token).substr(1), std::string(token) + " ", std::string(token, 10)})
        EXPECT_FALSE(auth.TokenMatches(other)) << other;
    EXPECT_FALSE(ConsoleAuth("").TokenMatches(""));  // no token configured opens nothing
}

}  // namespace
}  // namespace rewardserver
