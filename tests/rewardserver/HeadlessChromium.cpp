// DevTools messages on the pipe are JSON texts ended by NUL: commands on fd 3, answers on fd 4.
#include "HeadlessChromium.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Tries the directories of PATH in order and returns the first executable match, or an empty
// string if there is none.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    // The comparison includes the end so that an empty last entry is tried too: for "/a:" the
    // second round starts at 3, the size, and looks in the current directory. The step past the
    // end then stops the loop.
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        at = end + 1;
    }
    return "";
}

}  // namespace

// A failure leaves its reason in _error and no exception is thrown. Once the browser runs, the
// constructor finds its first page and attaches to it, which gives the session that later calls
// are sent in.
HeadlessChromium::HeadlessChromium() {
    const std::string chromium = findOnPath("chromium");
    if (chromium.empty()) {
        _error = "chromium is not on PATH (Debian package chromium)";
        return;
    }
    // The process id keeps test processes running side by side apart. Two live objects in one
    // process would share the directory and the second would wipe it, so have one at a time.
    _profile = std::filesystem::temp_directory_path() / ("brixel_chromium_" + std::to_string(::getpid()));
    std::filesystem::remove_all(_profile);
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) {
        _error = "no pipes";
        return;
    }
    std::vector<std::string> args = {chromium,
                                     "--headless",
                                     "--remote-debugging-pipe",
                                     "--disable-gpu",
                                     "--disable-dev-shm-usage",
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--hide-scrollbars",
                                     "--window-size=1200,860",
                                     "--user-data-dir=" + _profile.string(),
                                     "about:blank"};
    // The sandbox cannot start as root; anyone else keeps it.
    if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    _pid = fork();
    if (_pid == 0) {
        dup2(commands[0], 3);
        dup2(answers[1], 4);
        // With only 0 to 2 open before, commands are 3 and 4 and answers 5 and 6. After the dup2
        // calls 3 and 4 are the browser's own ends, so just 5 and 6 are closed.
        for (int fd : {commands[0], commands[1], answers[0], answers[1]})
            if (fd > 4) close(fd);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // execv needs a null-terminated array of pointers; they point into args, which stays alive
        // until the program is replaced.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent, which then sees the answer pipe end.
        _exit(127);
    }
    // The parent must drop its copies of the browser's ends: while it held answers[1], a read
    // would never report that the browser had gone.
    close(commands[0]);
    close(answers[1]);
    _toBrowser = commands[1];
    _fromBrowser = answers[0];
    // No session exists yet, so this call and the attach go to the browser itself.
    const nlohmann::json targets = call("Target.getTargets", nlohmann::json::object(), false);
    for (const auto& target : targets.value("targetInfos", nlohmann::json::array()))
        if (target.value("type", "") == "page") {
            // With flatten, the page's messages travel on the same pipe and are told apart by the
            // sessionId that call() adds.
            const nlohmann::json attached =
                call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
            _session = attached.value("sessionId", "");
            break;
        }
    // An error already set by call() says more, so it is kept.
    if (_session.empty() && _error.empty()) _error = "chromium started without a page to drive";
    if (!_session.empty()) call("Page.enable", nlohmann::json::object());
}

// The browser is waited for before its profile is removed, so it cannot write there during the
// removal; the wait also leaves no zombie. The error code keeps remove_all from throwing out of a
// destructor.
HeadlessChromium::~HeadlessChromium() {
    if (_toBrowser >= 0) close(_toBrowser);
    if (_fromBrowser >= 0) close(_fromBrowser);
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(_profile, ignored);
}

// Sends one command and blocks until the answer with its id arrives. Returns null and sets _error
// on failure; a later success does not clear _error.
nlohmann::json HeadlessChromium::call(const std::string& method, nlohmann::json params, bool inSession) {
    const int id = _nextId++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (inSession) message["sessionId"] = _session;
    std::string text = message.dump();
    text.push_back('\0');
    if (::write(_toBrowser, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        _error = "the browser's pipe is closed";
        return nullptr;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        // A read may bring part of a message or several. Bytes after the first NUL stay in
        // _pending for the next round or the next call.
        const size_t end = _pending.find('\0');
        if (end != std::string::npos) {
            const auto answer = nlohmann::json::parse(_pending.substr(0, end), nullptr, false);
            _pending.erase(0, end + 1);
            if (answer.is_object() && answer.value("id", 0) == id) {
                if (answer.contains("error")) _error = method + ": " + answer["error"].dump();
                return answer.value("result", nlohmann::json());
            }
            continue;  // an event, or the answer to an earlier call
        }
        // The time left is worked out anew before each wait, so a run of events cannot stretch the
        // 30 seconds.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{_fromBrowser, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) {
            _error = method + ": no answer from the browser";
            return nullptr;
        }
        char buffer[65536];
        const ssize_t n = ::read(_fromBrowser, buffer, sizeof buffer);
        if (n <= 0) {
            _error = "the browser closed its pipe";
            return nullptr;
        }
        _pending.append(buffer, static_cast<size_t>(n));
    }
}

// The outer result is the command's and the inner one describes the script's value. A script that
// yields undefined has no value there and gives null.
nlohmann::json HeadlessChromium::Evaluate(const std::string& script) {
    const nlohmann::json result = call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
    return result.is_object() && result.contains("result") ? result["result"].value("value", nlohmann::json())
                                                           : nlohmann::json();
}

bool HeadlessChromium::waitFor(const std::string& path) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        // Path and load state are read in one script, so both belong to the same document. An
        // answer that is no string, as when a call fails, just leads to another try.
        const nlohmann::json state = Evaluate("location.pathname + ' ' + document.readyState");
        if (state.is_string() && state.get<std::string>() == path + " complete") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    _error = "the page " + path + " did not load";
    return false;
}

// The path is where the browser should end up, which after a redirect differs from the one in the
// URL.
bool HeadlessChromium::Navigate(const std::string& url, const std::string& path) {
    call("Page.navigate", {{"url", url}});
    return waitFor(path);
}

// For scripts that make the page go elsewhere; what the script returns is dropped.
bool HeadlessChromium::EvaluateAndWait(const std::string& script, const std::string& path) {
    Evaluate(script);
    return waitFor(path);
}

bool HeadlessChromium::Screenshot(const std::filesystem::path& file, bool wholePage) {
    nlohmann::json params = {{"format", "png"}};
    // Without a clip the picture covers only the window, so the whole page needs its full scroll
    // height measured first.
    if (wholePage) {
        const nlohmann::json height = Evaluate("document.documentElement.scrollHeight");
        const nlohmann::json width = Evaluate("document.documentElement.clientWidth");
        if (height.is_number() && width.is_number())
            params.update({{"captureBeyondViewport", true},
                           {"clip", {{"x", 0}, {"y", 0}, {"width", width}, {"height", height}, {"scale", 1}}}});
    }
    const nlohmann::json shot = call("Page.captureScreenshot", params);
    const std::string data = shot.is_object() ? shot.value("data", "") : "";
    if (data.empty()) return false;
    // Base64 turns 4 characters into 3 bytes, which is the room the decoder needs, padding
    // included.
    std::string bytes(data.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    if (length < 0) return false;
    // EVP_DecodeBlock counts padding as zero bytes. For "TWE=" it returns 3, and the one '='
    // brings that down to the 2 real bytes.
    size_t padding = 0;
    while (padding < 2 && data.size() > padding && data[data.size() - 1 - padding] == '=') ++padding;
    bytes.resize(static_cast<size_t>(length) - padding);
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the size is compared.
    std::ofstream(file, std::ios::binary) << bytes;
    return std::filesystem::file_size(file) == bytes.size();
}

}  // namespace testing_support
