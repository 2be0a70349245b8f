// brixel-reward-server: the reference reward server for development, the play command and end-to-end tests.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "devserver/RewardServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = rewardserver::ServerOptions::Parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "brixel-reward-server: " << error << "\n" << rewardserver::ServerOptions::Usage();
        return 2;
    }
    try {
        if (options->setState) {
            const auto& [reviewId, state] = *options->setState;
            rewardserver::ReviewStore reviews(options->dbFile);
            if (reviews.SetState(reviewId, state)) return 0;
            std::cerr << "brixel-reward-server: no request " << reviewId << " or no state " << state << "\n";
            return 1;
        }
        rewardserver::RewardServer server(*options);
        const int port = server.Bind();
        if (port < 0) {
            std::cerr << "brixel-reward-server: cannot bind " << options->host << ":" << options->port << "\n";
            return 1;
        }
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // httplib's stop() is not safe inside a signal handler, so a watcher thread calls it. A stop that comes
        // before Listen has started does nothing, so it is repeated until Listen has returned.
        std::jthread watcher([&server](std::stop_token stop) {
            while (!stop.stop_requested() && !stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (!stop.stop_requested()) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::printf("listening on http://%s:%d\n", options->host.c_str(), port);
        std::fflush(stdout);
        const bool served = server.Listen();
        watcher.request_stop();
        return served || stopRequested ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "brixel-reward-server: " << failure.what() << "\n";
        return 1;
    }
}
