// fork and exec with an argument vector (no shell); the limits are set in the child before exec, and the
// whole process group is killed at the deadline so nothing the child started outlives it.
#include "rewardserver/EconomyProjection.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace rewardserver {
namespace {

namespace fs = std::filesystem;

// Runs the simulator on one configuration document and returns its JSON report or a sentence
// saying why there is none. The document goes into a scratch folder, a child process in its own
// group reads it there, and the calling thread polls until the child exits, the deadline passes or
// a stop is requested. Only after the child is reaped are its exit status, its error output and
// its report looked at, in that order. The scratch folder must outlive all of this, because it
// holds all three files.
constexpr std::uintmax_t maxReportBytes = 64u << 20;
constexpr std::size_t maxErrorBytes = 300;

// A private folder for the document, the report and the child's error output; removed whatever happens.
struct Scratch {
    // Stays empty when the folder could not be made; the caller has to check for that.
    fs::path folder;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "brixel-projection-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // finished name is read back from it.
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~Scratch() {
        // The overload taking an error code is used because a destructor must not throw.
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

// The first line of what the child wrote to its error output, cut short.
std::string firstErrorLine(const fs::path& file) {
    // If the file cannot be opened, the first read fails and the result is an empty string.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) break;
    if (line.size() > maxErrorBytes) line = line.substr(0, maxErrorBytes) + "…";
    return line;
}

std::string signalText(int signal) {
    // The abbreviation comes without its prefix, "KILL" for SIGKILL, and is null for an unknown
    // signal, which is then shown by number.
    const char* name = ::sigabbrev_np(signal);
    return name ? std::string("SIG") + name : std::to_string(signal);
}

// A negative pid means no child was started, and the error says why.
struct Child {
    pid_t pid = -1;
    std::string error;
};

Child start(const ProjectionSettings& settings, const std::vector<std::string>& args,
            const fs::path& errors) {
    // The pointers refer to the caller's strings, so those must stay alive until the fork. The
    // vector is built beforehand because allocating memory in the child is not allowed there.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const int errorFd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (devNull < 0 || errorFd < 0) {
        if (devNull >= 0) ::close(devNull);
        if (errorFd >= 0) ::close(errorFd);
        return {-1, std::string("cannot open the child's files: ") + std::strerror(errno)};
    }
    // CPU time adds up over all threads, so 120 seconds with 4 threads allow 480.
    const rlim_t cpu =
        static_cast<rlim_t>(settings.seconds) * static_cast<rlim_t>(std::max(1, settings.threads));
    // Reaching the soft limit sends SIGXCPU, which the caller reports as a used-up CPU limit. The
    // hard limit five seconds later kills a child that survives that signal.
    const rlimit cpuLimit{cpu, cpu + 5};
    // Shifting by 20 turns megabytes into bytes: 2048 becomes 2147483648.
    const rlimit memoryLimit{static_cast<rlim_t>(settings.memoryMb) << 20,
                             static_cast<rlim_t>(settings.memoryMb) << 20};
    const rlimit noCore{0, 0};
    // Taken before the fork, so the child can notice a parent that died before the death signal
    // was set up; its parent id would then differ.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec: the server has other threads.
        ::setpgid(0, 0);
        // A server that dies without stopping it takes the child along.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(125);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(errorFd, 2);
        ::close_range(3, ~0U, 0);  // the server's sockets and files stay with the server
        // Exit codes 125, 126 and 127 are how the child tells the caller which step failed, so
        // they must match the checks in RunProjection.
        if (::setrlimit(RLIMIT_CPU, &cpuLimit) != 0 || ::setrlimit(RLIMIT_CORE, &noCore) != 0 ||
            (settings.memoryMb > 0 && ::setrlimit(RLIMIT_AS, &memoryLimit) != 0))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Saved at once because the close calls may overwrite errno.
    const int forkErrno = errno;
    ::close(devNull);
    ::close(errorFd);
    if (pid < 0) return {-1, std::string("cannot start a process: ") + std::strerror(forkErrno)};
    ::setpgid(pid, pid);  // also from here, so the group exists before any kill
    return {pid, ""};
}

}  // namespace

ProjectionRun RunProjection(const ProjectionSettings& settings, const std::string& document,
                            const std::function<bool()>& stopRequested) {
    // Checked up front to give a clear message; an exec that still fails later shows up as exit
    // code 127.
    if (settings.binary.empty() || ::access(settings.binary.c_str(), X_OK) != 0)
        return {false, nullptr, "cannot run the simulator " + settings.binary + ": not an executable file"};
    Scratch scratch;
    if (scratch.folder.empty()) return {false, nullptr, "cannot make a temporary folder"};
    const fs::path config = scratch.folder / "config.json", report = scratch.folder / "report.json",
                   errors = scratch.folder / "errors.txt";
    {
        // The inner scope closes the file before the child opens it. The explicit flush brings out
        // write errors, such as a full disk, while they can still be reported.
        std::ofstream out(config, std::ios::binary);
        out << document;
        if (!out.flush()) return {false, nullptr, "cannot write the document for the simulator"};
    }
    // The seed is fixed, so projections of two documents do not differ because of it.
    const std::vector<std::string> args = {settings.binary,
                                           "--config",
                                           config.string(),
                                           "--players",
                                           std::to_string(settings.players),
                                           "--days",
                                           std::to_string(settings.days),
                                           "--threads",
                                           std::to_string(settings.threads),
                                           "--seed",
                                           "1",
                                           "--json",
                                           report.string()};
    const Child child = start(settings, args, errors);
    if (child.pid < 0) return {false, nullptr, child.error};

    // The steady clock keeps the deadline unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings.seconds);
    int status = 0;
    bool timedOut = false, stopped = false;
    for (;;) {
        // WNOHANG returns 0 while the child is running, which lets the loop look at the stop
        // request and the deadline between polls.
        const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid || (done < 0 && errno != EINTR)) break;
        stopped = stopRequested();
        timedOut = std::chrono::steady_clock::now() >= deadline;
        if (stopped || timedOut) {
            ::kill(-child.pid, SIGKILL);
            // Waits for the killed child so that no zombie remains, and repeats when a signal
            // interrupts the wait.
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-child.pid, SIGKILL);  // whatever the child left running in its group

    // These two come before the status is read, since the SIGKILL it may show was sent from here.
    // A stop takes precedence when both are set.
    if (stopped) return {false, nullptr, "stopped: the server is shutting down"};
    if (timedOut)
        return {false, nullptr,
                "took longer than " + std::to_string(settings.seconds) + " s and was stopped"};
    const std::string said = firstErrorLine(errors);
    const std::string because = said.empty() ? "" : ": " + said;
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU)
            return {false, nullptr,
                    "used up its CPU time limit (" +
                        std::to_string(settings.seconds * std::max(1, settings.threads)) + " s)"};
        return {false, nullptr, "ended by " + signalText(signal) + because};
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 125 || code == 126) return {false, nullptr, "could not set the child's limits"};
    if (code == 127) return {false, nullptr, "cannot run the simulator " + settings.binary};
    if (code != 0) return {false, nullptr, "exited with status " + std::to_string(code) + because};
    std::error_code sizeError;
    // A missing report sets the error code. The size is limited to 64 MiB before parsing, so a
    // runaway report is not loaded into memory.
    const auto size = fs::file_size(report, sizeError);
    if (sizeError || size > maxReportBytes) return {false, nullptr, "wrote no report of a usable size"};
    std::ifstream in(report, std::ios::binary);
    // With exceptions off, invalid JSON gives a discarded value, which is not an object; a valid
    // array or number is refused the same way.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (!parsed.is_object()) return {false, nullptr, "wrote a report that is not JSON"};
    return {true, std::move(parsed), ""};
}

ProjectionSettings ProjectionSettingsOf(const ServerOptions& options) {
    // The values are matched by position, so their order must follow the fields of
    // ProjectionSettings; the 30 is the number of days.
    ProjectionSettings settings{
        options.economyBinary,     options.projectionPlayers, 30,
        options.projectionThreads, options.projectionSeconds, options.projectionMemoryMb};
    if (!settings.binary.empty()) return settings;
    std::error_code unknown;
    const fs::path folder = fs::read_symlink("/proc/self/exe", unknown).parent_path();
    settings.binary = (folder / "brixel-economy").string();
    const fs::path built = folder.parent_path() / "economy" / "brixel-economy";
    // The build-tree path is used only if the neighbouring file cannot be run and this one can. If
    // neither can, the neighbouring path stays and RunProjection names it in its error.
    if (::access(settings.binary.c_str(), X_OK) != 0 && ::access(built.c_str(), X_OK) == 0)
        settings.binary = built.string();
    return settings;
}

}  // namespace rewardserver
