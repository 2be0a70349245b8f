// One run of the app for reward-module tests: the module over its engine services, driven frame by frame.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RewardServerProcess.h"
#include "reward/sdk/QivApi.h"

namespace testing_support {

// The device: preference file and save folder, kept across runs of the app; removed at the end of the test.
struct TestDevice {
    std::filesystem::path folder;
    TestDevice() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("qiv_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~TestDevice() { std::filesystem::remove_all(folder); }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;
    std::filesystem::path copy() const { return folder / QivNS::QivConfigManager::fileName; }
};

inline QivNS::InitInfo testInitInfo() {
    return {"brixel", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.example.brixel"};
}

struct QivAppRun {
    engine::PreferenceStore prefs;
    engine::WebClient web;
    engine::Scheduler scheduler;
    engine::MainThreadQueue mainThread;
    engine::Random random{7};
    std::vector<std::string> uploads;
    std::unique_ptr<QivNS::QivSdk> sdk;

    // `folder` is the device: preference file and save folder, kept across runs.
    QivAppRun(const std::filesystem::path& folder, const std::string& host,
              QivNS::QivSettings settings = {"", RewardServerProcess::key})
        : prefs(folder / "prefs.db") {
        settings.serverHost = host;
        sdk = std::make_unique<QivNS::QivSdk>(
            std::move(settings),
            QivNS::QivServices{prefs, web, scheduler, mainThread, random, [] { return std::int64_t{1600000000}; },
                               folder, [this](const std::string& name, const auto&) { uploads.push_back(name); }});
    }

    void frame(double dt) {
        mainThread.drain();
        web.poll();
        scheduler.advance(dt);
        prefs.commitFrame();
    }

    // Game time stands still while a request or a durable write is under way, so a test that counts game time
    // does not count how long the machine took; off where a test holds answers back against game-time limits.
    bool holdTimeWhileWaiting = false;

    // Frames of 0.25 s game time until `done` holds; real time is bounded by the network only.
    template <class Done>
    bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            const bool waiting = !web.idle() || prefs.durableWaits() > 0;
            frame(holdTimeWhileWaiting && waiting ? 0.0 : 0.25);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool settle() {
        return runUntil([this] { return web.idle() && mainThread.empty() && prefs.durableWaits() == 0; });
    }

    struct Outcome {
        int opened = 0;
        std::vector<std::string> failures;
        bool finished = false;  // the load ended (open or closed) in time
    };
    Outcome start(QivNS::InitInfo info = testInitInfo()) {
        Outcome outcome;
        QivNS::QivApi::Init(
            std::move(info), [&outcome](const QivNS::QivConfig&) { ++outcome.opened; },
            [&outcome](const std::string& message) { outcome.failures.push_back(message); });
        outcome.finished = runUntil([] { return QivNS::QivApi::GetQivStatus() != QivNS::QivStatus::INITING; });
        return outcome;
    }
};

}  // namespace testing_support
