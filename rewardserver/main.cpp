// brixel-reward-server: the reward server for operators, the play command and end-to-end tests.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "rewardserver/AdminConsole.h"
#include "rewardserver/EconomyProjection.h"
#include "rewardserver/JsonLog.h"
#include "rewardserver/RewardServer.h"
#include "rewardserver/Schema.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

int setState(const rewardserver::ServerOptions& options) {
    const auto& [reviewId, state] = *options.setState;
    auto database = rewardserver::SqlDatabase::Open(options.dbFile);
    rewardserver::Schema::Migrate(*database);
    rewardserver::ReviewStore reviews(*database, 0, [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    });
    const bool changed = reviews.SetState(reviewId, state, options.payoutReference);
    // The repair bypasses the review, so it leaves a line in the log beside the one in the audit.
    rewardserver::JsonLog::Write("set_state", {{"reviewId", reviewId},
                                               {"state", state},
                                               {"payoutReference", !options.payoutReference.empty()},
                                               {"outcome", changed ? "changed" : "unknown"}});
    if (changed) return 0;
    std::cerr << "brixel-reward-server: no request " << reviewId << " or no state " << state << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = rewardserver::ServerOptions::Parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "brixel-reward-server: " << error << "\n" << rewardserver::ServerOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << rewardserver::ServerOptions::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "brixel-reward-server " << BRIXEL_VERSION << " (schema " << rewardserver::Schema::currentVersion
                  << ")\n";
        return 0;
    }
    // The game's parser logs whole documents in its own format; the server writes its own JSON lines.
    engine::Log::setQuiet(true);
    try {
        if (options->setState) return setState(*options);
        rewardserver::RewardServer server(*options);
        const int port = server.Bind();
        if (port < 0) {
            std::cerr << "brixel-reward-server: cannot bind " << options->host << ":" << options->port
                      << "\n";
            return 1;
        }
        std::optional<rewardserver::AdminConsole> console;
        int adminPort = -1;
        auto operators = rewardserver::ConsoleAuth::AdminOperator(options->adminToken);
        if (!options->operatorsFile.empty()) {
            auto named = rewardserver::ConsoleAuth::ReadOperators(options->operatorsFile, operators, error);
            if (!named) {
                std::cerr << "brixel-reward-server: " << error << "\n";
                return 2;
            }
            operators = std::move(*named);
        }
        if (options->adminPort && operators.empty()) {
            rewardserver::JsonLog::Write("console_off",
                                         {{"reason", "neither BRIXEL_ADMIN_TOKEN nor --operators names an operator"}});
        } else if (options->adminPort) {
            console.emplace(server.reviews(), server.configs(), server.summary(), server.audit(),
                            server.metrics(), std::move(operators), options->awardsPerDay,
                            rewardserver::ProjectionSettingsOf(*options));
            console->AllowMetricsToken(options->metricsToken);
            console->LimitClients({static_cast<size_t>(options->connectionsPerClient), options->trustedProxy});
            adminPort = console->Bind(*options->adminPort);
            if (adminPort < 0) {
                std::cerr << "brixel-reward-server: cannot bind 127.0.0.1:" << *options->adminPort << "\n";
                return 1;
            }
        }
        // A reader gone away is an error on that write, not the end of the server.
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::jthread consoleThread;
        if (console) consoleThread = std::jthread([&console] { console->Listen(); });
        // httplib's stop() is not safe inside a signal handler, so a watcher thread calls it; each server then
        // finishes the requests its workers hold before Listen returns. A stop that comes before a server has
        // started listening does nothing, so it is repeated until the game's server has returned.
        std::jthread watcher([&](std::stop_token stop) {
            while (!stop.stop_requested() && !stopRequested)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (stopRequested) rewardserver::JsonLog::Write("stopping", {{"signal", "SIGTERM or SIGINT"}});
            for (;;) {
                server.Stop();
                if (console) console->Stop();
                if (stop.stop_requested()) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        // The ready line comes first: scripts read one line and may close the pipe after it.
        std::printf("listening on http://%s:%d\n", options->host.c_str(), port);
        if (console) std::printf("console on http://127.0.0.1:%d\n", adminPort);
        std::fflush(stdout);
        const bool served = server.Listen();
        watcher.request_stop();
        watcher.join();
        if (consoleThread.joinable()) consoleThread.join();
        rewardserver::JsonLog::Write("stopped");
        return served || stopRequested ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "brixel-reward-server: " << failure.what() << "\n";
        return 1;
    }
}
