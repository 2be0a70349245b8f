// The server process over a database that stops answering: PostgreSQL frozen with SIGSTOP, an SQLite file whose
// write lock another process holds. Health fails fast, paths without the database stay answered, service resumes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

#include "InProcessServer.h"
#include "PostgresCluster.h"
#include "RewardServerProcess.h"
#include "rewardserver/SqlDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::PostgresCluster;
using testing_support::RewardServerProcess;

// Stops the processes and lets them go on when it goes, whatever the test's outcome.
class Frozen {
  public:
    explicit Frozen(std::vector<pid_t> processes) : _processes(std::move(processes)) {
        for (const pid_t pid : _processes) kill(pid, SIGSTOP);
    }
    ~Frozen() {
        for (const pid_t pid : _processes) kill(pid, SIGCONT);
    }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

  private:
    std::vector<pid_t> _processes;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A client of its own loopback address, so no per-address limit of the server groups it with another.
httplib::Client clientFrom(const std::string& host, int index) {
    httplib::Client client(host);
    client.set_interface("127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250));
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    return client;
}

struct Timed {
    int status = 0;  // 0: no answer
    double ms = 0;
};

Timed timedGet(httplib::Client& client, const char* path) {
    const auto start = Clock::now();
    const auto answer = client.Get(path);
    return {answer ? answer->status : 0, millisecondsSince(start)};
}

// Redeems from `count` clients, each on its own address, one after another until the test is done with them.
class Crowd {
  public:
    Crowd(const std::string& host, int count) {
        for (int i = 0; i < count; ++i)
            _threads.emplace_back([this, host, i] {
                auto client = clientFrom(host, i);
                while (!_stop) {
                    testing_support::redeemThrough(client, "crowd-" + std::to_string(i), 5, 7);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
    }
    ~Crowd() {
        _stop = true;
        for (auto& thread : _threads) thread.join();
    }

  private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

// While the database is hung: /health says 503 within 2 s, and with 130 clients redeeming, the server time and
// the configuration (served from memory) are still answered at once.
void expectBoundedWhileHung(const std::string& host) {
    signal(SIGPIPE, SIG_IGN);  // a client writing to a connection the server has refused and closed
    auto monitor = clientFrom(host, 200);
    const Timed health = timedGet(monitor, "/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_LT(health.ms, 2000);

    Crowd crowd(host, 130);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    for (int i = 0; i < 5; ++i) {
        const Timed time = timedGet(monitor, "/timestamp");
        EXPECT_EQ(time.status, 200);
        EXPECT_LT(time.ms, 1000);
        const auto start = Clock::now();
        const auto config =
            monitor.Post("/mulitConfigV2_1", cipher->Encrypt(R"({"deviceId":"monitor"})"), "text/plain");
        ASSERT_TRUE(config);
        EXPECT_EQ(config->status, 200);
        EXPECT_LT(millisecondsSince(start), 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const Timed busyHealth = timedGet(monitor, "/health");
    EXPECT_EQ(busyHealth.status, 503);
    EXPECT_LT(busyHealth.ms, 2000);
}

// Once the database answers again, so does the server, without a restart.
void expectResumed(const std::string& host) {
    auto monitor = clientFrom(host, 201);
    const auto until = Clock::now() + std::chrono::seconds(15);
    int status = 0;
    while (Clock::now() < until && (status = timedGet(monitor, "/health").status) != 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(status, 200);
    EXPECT_FALSE(testing_support::redeemThrough(monitor, "after-the-hang", 5, 7).empty());
}

TEST(HungDatabase, FrozenPostgresFailsFastAndServiceResumes) {
    // Its own cluster: the one other tests share must never be frozen.
    const auto cluster = PostgresCluster::StartOwn();
    ASSERT_TRUE(cluster->running()) << cluster->error();
    const std::string db = cluster->NewDatabase();
    ASSERT_FALSE(db.empty()) << cluster->error();
    RewardServerProcess server{{"--db", db}};
    ASSERT_TRUE(server.running());
    {
        auto warm = clientFrom(server.host(), 202);
        ASSERT_EQ(timedGet(warm, "/health").status, 200);
        // A redeem before the freeze, so pooled connections are open and frozen mid-use.
        ASSERT_FALSE(testing_support::redeemThrough(warm, "before-the-hang", 5, 7).empty());
    }
    {
        const auto processes = cluster->Processes();
        ASSERT_GT(processes.size(), 1u);
        Frozen frozen(processes);
        expectBoundedWhileHung(server.host());
    }
    expectResumed(server.host());
}

TEST(HungDatabase, SqliteWriteLockHeldElsewhereFailsFastAndServiceResumes) {
    const auto file = std::filesystem::temp_directory_path() / ("hung_" + std::to_string(::getpid()) + ".db");
    {
        RewardServerProcess server{{"--db", file.string()}};
        ASSERT_TRUE(server.running());
        // Another process's writer, as --set-state or a stuck tool would be, holding the file's write lock.
        auto other = rewardserver::SqlDatabase::Open(file.string());
        std::latch locked{1}, release{1};
        std::thread holder([&] {
            other->transact([&](rewardserver::SqlSession& session) {
                session.execute("UPDATE config_versions SET note = note WHERE version = 1");
                locked.count_down();
                release.wait();
            });
        });
        locked.wait();
        expectBoundedWhileHung(server.host());
        release.count_down();
        holder.join();
        expectResumed(server.host());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
