// The server process counts configuration fetches in memory and writes them once a second and at a clean stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RewardServerProcess.h"
#include "StorageBackends.h"
#include "reward/transport/QivCipher.h"

namespace {

using testing_support::RewardServerProcess;

class FetchCounts : public testing_support::OnEachBackend {
  protected:
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_file.string() + suffix);
    }
    std::string newDatabase() {
        return testing_support::NewDatabaseText(GetParam(), _file.string());
    }

  private:
    std::filesystem::path _file =
        std::filesystem::temp_directory_path() / ("fetches_" + std::to_string(::getpid()) + ".db");
};

long long fetchesIn(const std::string& db) {
    long long fetches = 0;
    rewardserver::SqlDatabase::Open(db)->transact([&](rewardserver::SqlSession& session) {
        fetches = session.query("SELECT COALESCE(SUM(fetches), 0) FROM fetch_counts")[0].integer(0);
    });
    return fetches;
}

// Serves `fetches` configuration fetches (each the served document, encrypted) and stops with SIGTERM.
void fetchThenStop(const std::string& db, int fetches, const std::string& expected) {
    RewardServerProcess server{{"--db", db}};
    ASSERT_TRUE(server.running());
    httplib::Client client(server.host());
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    for (int i = 0; i < fetches; ++i) {
        const auto answer = client.Post("/mulitConfigV2_1", cipher->Encrypt(R"({"gameId":"brixel"})"), "text/plain");
        ASSERT_TRUE(answer && answer->status == 200);
        EXPECT_EQ(cipher->Decrypt(answer->body).value_or(""), expected);
    }
}

TEST_P(FetchCounts, EveryFetchIsWrittenByAStopAndServersAddUp) {
    const std::string db = newDatabase();
    ASSERT_FALSE(db.empty());
    std::ifstream file(std::string(BRIXEL_SOURCE_DIR) + "/rewardserver/default_config.json", std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Stopped well within a second of the first fetch: only the write at stop has them.
    fetchThenStop(db, 25, document);
    EXPECT_EQ(fetchesIn(db), 25);
    fetchThenStop(db, 7, document);
    EXPECT_EQ(fetchesIn(db), 32);
}

BRIXEL_ON_EACH_BACKEND(FetchCounts);

}  // namespace
