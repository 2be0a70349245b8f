// Who may use the console: named operators' tokens, browser sessions with CSRF tokens, a sign-in limit.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rewardserver {

class ConsoleAuth {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t minTokenLength = 32;
    static constexpr size_t minDistinctCharacters = 8;
    static constexpr std::chrono::hours sessionLifetime{8};
    static constexpr int signInAttempts = 5;  // failed sign-ins and wrong Bearer tokens per address and window
    static constexpr std::chrono::minutes signInWindow{1};

    struct Session {
        std::string id;
        std::string csrf;
        Clock::time_point expires;
        std::string operatorName;
    };
    enum class SignIn { ok, wrong, limited };
    // Only the SHA-256 digest of an operator's token is kept, so the operators file holds no secret.
    struct Operator {
        std::string name;
        std::string digest;  // 32 bytes
    };
    using Operators = std::vector<Operator>;
    static constexpr const char* adminName = "admin";

    using Now = std::function<Clock::time_point()>;
    explicit ConsoleAuth(Operators operators, Now now = &Clock::now);
    // The single BRIXEL_ADMIN_TOKEN, as the operator "admin"; an empty token opens nothing.
    explicit ConsoleAuth(std::string_view adminToken, Now now = &Clock::now);

    static Operators AdminOperator(std::string_view token);
    // Lines "NAME HEX-DIGEST" (64 hex digits of the token's SHA-256), blank lines and "#" comments; nullopt
    // with `error` naming the line for anything else, or a name given twice (also against `known`).
    static std::optional<Operators> ReadOperators(const std::string& file, const Operators& known,
                                                  std::string& error);
    static std::string HexDigest(std::string_view token);

    // The operator whose token this is; constant-time whatever the candidate's length or the match.
    std::optional<std::string> OperatorOf(std::string_view candidate) const;
    bool TokenMatches(std::string_view candidate) const { return OperatorOf(candidate).has_value(); }
    // An address with too many recent failures is refused even with the right token, until its window passes.
    SignIn TrySignIn(const std::string& address, std::string_view token, Session& session);
    // A script's Bearer token, under the same limit: `operatorName` is set on ok.
    SignIn TryToken(const std::string& address, std::string_view token, std::string& operatorName);
    // At least minTokenLength characters, minDistinctCharacters of them different.
    static bool StrongEnough(std::string_view token);
    std::optional<Session> SessionOf(const std::string& id);
    void End(const std::string& id);

    static bool SameSecret(std::string_view a, std::string_view b);
    static std::string RandomToken();  // 256 random bits as hex

  private:
    Operators _operators;
    Now _now;
    std::mutex _mutex;
    std::map<std::string, Session> _sessions;
    std::map<std::string, std::vector<Clock::time_point>> _failures;
};

}  // namespace rewardserver
