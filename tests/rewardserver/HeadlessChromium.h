// Debian's chromium, headless, driven over its DevTools pipe: navigate, evaluate, screenshot.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

class HeadlessChromium {
  public:
    // Finds chromium on PATH; running() is false (and error() says why) when it cannot start.
    HeadlessChromium();
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    bool running() const { return !_session.empty(); }
    const std::string& error() const { return _error; }

    // Loads `url` and waits until the page at `path` has loaded.
    bool Navigate(const std::string& url, const std::string& path);
    // Runs `script` in the page and returns its value (by value, so plain data only).
    nlohmann::json Evaluate(const std::string& script);
    // Runs `script` (which submits a form or follows a link) and waits for the page at `path`.
    bool EvaluateAndWait(const std::string& script, const std::string& path);
    // The window, or the whole page however long it is.
    bool Screenshot(const std::filesystem::path& file, bool wholePage = false);

  private:
    nlohmann::json call(const std::string& method, nlohmann::json params, bool inSession = true);
    bool waitFor(const std::string& path);

    pid_t _pid = -1;
    int _toBrowser = -1, _fromBrowser = -1;
    int _nextId = 1;
    std::string _session;
    std::string _pending;  // bytes read past the last message
    std::filesystem::path _profile;
    std::string _error;
};

}  // namespace testing_support
