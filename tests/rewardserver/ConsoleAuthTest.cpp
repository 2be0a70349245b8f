// Console sign-in over time: sessions end, a locked address (sign-ins and script tokens) opens again after its
// window; named operators.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "rewardserver/ConsoleAuth.h"

namespace rewardserver {
namespace {

constexpr const char* token = "operator-token-0123456789-abcdefghij";

TEST(ConsoleAuth, SessionsExpireAndSignInLocksOnlyForItsWindow) {
    // The lambda holds `now` by reference, so moving this variable moves the time that `auth` sees
    // and the test never sleeps.
    auto now = ConsoleAuth::Clock::time_point{} + std::chrono::hours(1000);
    ConsoleAuth auth(token, [&now] { return now; });
    ConsoleAuth::Session session;
    ASSERT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::ok);
    EXPECT_EQ(session.id.size(), 64u);
    EXPECT_NE(session.id, session.csrf);
    // The end of the lifetime is exclusive: one second before it the session is still found, and
    // at exactly sessionLifetime it is gone.
    now += ConsoleAuth::sessionLifetime - std::chrono::seconds(1);
    EXPECT_TRUE(auth.SessionOf(session.id));
    now += std::chrono::seconds(1);
    EXPECT_FALSE(auth.SessionOf(session.id));

    // Wrong sign-ins and wrong script tokens count alike, and lock both.
    std::string name;
    // Even attempts try a script token and odd ones a sign-in, so the limit is reached only if
    // both add to one count. The attempt that reaches the limit is still answered as wrong; the
    // next one is limited.
    for (int attempt = 0; attempt < ConsoleAuth::signInAttempts; ++attempt) {
        const auto tried = attempt % 2 ? auth.TrySignIn("127.0.0.1", "guess", session)
                                       : auth.TryToken("127.0.0.1", "guess", name);
        EXPECT_EQ(tried, ConsoleAuth::SignIn::wrong);
    }
    EXPECT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::limited);
    EXPECT_EQ(auth.TryToken("127.0.0.1", token, name), ConsoleAuth::SignIn::limited);
    EXPECT_EQ(auth.TryToken("10.0.0.9", token, name), ConsoleAuth::SignIn::ok);
    EXPECT_EQ(name, ConsoleAuth::adminName);
    EXPECT_EQ(auth.TrySignIn("10.0.0.9", token, session), ConsoleAuth::SignIn::ok);  // another address
    now += ConsoleAuth::signInWindow + std::chrono::seconds(1);
    EXPECT_EQ(auth.TrySignIn("127.0.0.1", token, session), ConsoleAuth::SignIn::ok);
}

TEST(ConsoleAuth, TheTokenMatchesOnlyWhole) {
    ConsoleAuth auth(token);
    EXPECT_TRUE(auth.TokenMatches(token));
    // The near misses are an empty token, one without its first character, one with a trailing
    // space, and the first ten characters.
    for (const std::string& other :
         {std::string(""), std::string(token).substr(1), std::string(token) + " ", std::string(token, 10)})
        EXPECT_FALSE(auth.TokenMatches(other)) << other;
    EXPECT_FALSE(ConsoleAuth("").TokenMatches(""));  // no token configured opens nothing
}

TEST(ConsoleAuth, OperatorsComeFromAFileOfNamesAndTokenDigests) {
    const auto file = std::filesystem::temp_directory_path() / ("operators_" + std::to_string(::getpid()));
    const auto read = [&](const std::string& text, std::string& error) {
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before ReadOperators opens it. Opening truncates, so each call replaces the text of the
        // one before.
        std::ofstream(file) << text;
        return ConsoleAuth::ReadOperators(file.string(), ConsoleAuth::AdminOperator(token), error);
    };
    std::string error;
    // Comment lines, blank lines and spaces around an entry are all accepted.
    const auto operators = read("# who may pay\n\nalice " + ConsoleAuth::HexDigest("alice-secret") + "\n  bob.k " +
                                    ConsoleAuth::HexDigest("bob-secret") + "  \n",
                                error);
    // This must stop the test, because the next line dereferences the result.
    ASSERT_TRUE(operators) << error;
    const ConsoleAuth auth(*operators);
    EXPECT_EQ(auth.OperatorOf(token), "admin");
    EXPECT_EQ(auth.OperatorOf("alice-secret"), "alice");
    EXPECT_EQ(auth.OperatorOf("bob-secret"), "bob.k");
    EXPECT_FALSE(auth.OperatorOf(ConsoleAuth::HexDigest("alice-secret")));  // the digest is no token

    struct Case {
        std::string text, error;
    };
    const std::string digest = ConsoleAuth::HexDigest("x");
    const Case refused[] = {
        {"alice\n", "line 1: expected a name"},
        {"alice " + digest.substr(1) + "\n", "line 1: expected a name"},
        {"alice " + digest + " extra\n", "line 1: expected a name"},
        {"al<ice " + digest + "\n", "line 1: expected a name"},
        {"# ok\nadmin " + digest + "\n", "line 2: the operator admin is named twice"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(read(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find(digest), std::string::npos);  // the line itself is never echoed
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace rewardserver
