// Who may use the console: the operator token, browser sessions with CSRF tokens, a sign-in limit.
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
    static constexpr std::chrono::hours sessionLifetime{8};
    static constexpr int signInAttempts = 5;  // failed sign-ins per address and window
    static constexpr std::chrono::minutes signInWindow{1};

    struct Session {
        std::string id;
        std::string csrf;
        Clock::time_point expires;
    };
    enum class SignIn { ok, wrong, limited };

    using Now = std::function<Clock::time_point()>;
    explicit ConsoleAuth(std::string token, Now now = &Clock::now);

    // Constant-time whatever the candidate's length.
    bool TokenMatches(std::string_view candidate) const;
    // An address with too many recent failures is refused even with the right token, until its window passes.
    SignIn TrySignIn(const std::string& address, std::string_view token, Session& session);
    std::optional<Session> SessionOf(const std::string& id);
    void End(const std::string& id);

    static bool SameSecret(std::string_view a, std::string_view b);
    static std::string RandomToken();  // 256 random bits as hex

  private:
    std::string _token;
    Now _now;
    std::mutex _mutex;
    std::map<std::string, Session> _sessions;
    std::map<std::string, std::vector<Clock::time_point>> _failures;
};

}  // namespace rewardserver
