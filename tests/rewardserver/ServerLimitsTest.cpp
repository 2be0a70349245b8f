// The server against hostile peers: oversized, chunked and compressed bodies, byte-at-a-time peers, more peers
// than workers (each from addresses of their own, below the bound per client).
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "RawPeers.h"
#include "RewardServerProcess.h"
#include "rewardserver/AdminConsole.h"
#include "rewardserver/LimitedHttpServer.h"
#include "rewardserver/RewardServer.h"

namespace {

using testing_support::RewardServerProcess;
using namespace testing_support::raw;

// A chunked, compressed or endless body never grows the server, several at once on either port: the game's
// port refuses chunked and compressed bodies before reading them, the console reads them through its cap.
TEST(ServerLimits, HostileBodiesLeaveTheServersMemoryFlat) {
    ::setenv("BRIXEL_ADMIN_TOKEN", adminToken, 1);
    RewardServerProcess server({"--admin-port", "0"});
    ::unsetenv("BRIXEL_ADMIN_TOKEN");
    ASSERT_TRUE(server.running());
    ASSERT_FALSE(server.consoleHost().empty());
    const int game = portOf(server), console = portOf(server.consoleHost());
    {
        httplib::Client warm(server.host());  // the first requests' own allocations are not the bodies'
        warm.Get("/timestamp");
    }
    const long long before = residentKib(server.pid());

    constexpr size_t most = 96 * 1024 * 1024;
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'A') + "\r\n";
    const std::string bearer = std::string("Bearer ") + adminToken;
    const std::string bearerLine = "Authorization: " + bearer + "\r\n";
    struct Case {
        const char* what;
        int port;
        std::string head;
        std::string piece;
        const char* status;
    };
    const Case cases[] = {
        {"chunked to the game", game, "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunk, "HTTP/1.1 411 Length Required"},
        {"chunked to the game, waiting to continue", game,
         "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nExpect: 100-continue\r\n\r\n",
         chunk, "HTTP/1.1 411 Length Required"},
        {"no length to the game", game, "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\n\r\n", std::string(0x10000, 'A'),
         "HTTP/1.1 411 Length Required"},
        {"compressed to the game", game,
         "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 100000000\r\n\r\n",
         std::string(0x10000, 'A'), "HTTP/1.1 415 Unsupported Media Type"},
        {"chunked to the console", console,
         "POST /config/candidate HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + bearerLine +
             "Transfer-Encoding: chunked\r\n\r\n",
         chunk, "HTTP/1.1 413 Payload Too Large"},
        {"chunked to the console's sign-in", console,
         "POST /login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk,
         "HTTP/1.1 413 Payload Too Large"},
        {"one endless header line", game, "GET /timestamp HTTP/1.1\r\nHost: x\r\nX-Long: ",
         std::string(0x10000, 'A'), "HTTP/1.1 400 Bad Request"},
        {"chunked to no route of the console", console,
         "PUT /config HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk,
         "HTTP/1.1 400 Bad Request"},
    };
    std::vector<std::string> answers(std::size(cases));
    std::vector<std::thread> peers;
    for (size_t i = 0; i < std::size(cases); ++i)
        peers.emplace_back(
            [&, i] { answers[i] = streamUntilAnswered(cases[i].port, cases[i].head, cases[i].piece, most); });
    // A compressed bomb: 64 MiB of zeros in some 64 KB of gzip, four at once.
    std::vector<int> bombs(4, 0);
    for (int& status : bombs)
        peers.emplace_back([&] {
            httplib::Client client(server.consoleHost());
            client.set_compress(true);
            client.set_read_timeout(10, 0);
            const auto answer = client.Post("/config/candidate", {{"Authorization", bearer}},
                                            std::string(64 * 1024 * 1024, '\0'), "application/json");
            status = answer ? answer->status : -1;
        });
    for (auto& peer : peers) peer.join();

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(statusLineOf(answers[i]), cases[i].status) << cases[i].what;
    for (int status : bombs) EXPECT_EQ(status, 413);
    // Each of these would have cost the server the whole body, many times the allowance here.
    const long long grown = residentKib(server.pid()) - before;
    EXPECT_LT(grown, 64 * 1024) << "the server grew by " << grown << " KiB";

    // And both ports still serve, a compressed body within the console's cap included.
    httplib::Client gameClient(server.host());
    const auto time = gameClient.Get("/timestamp");
    EXPECT_TRUE(time && time->status == 200);
    httplib::Client consoleClient(server.consoleHost());
    consoleClient.set_compress(true);
    const auto small = consoleClient.Post("/config/candidate", {{"Authorization", bearer}},
                                          std::string(rewardserver::AdminConsole::maxBodyBytes, ' ') + "{}",
                                          "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 413);  // over by two bytes once decompressed
    const auto fits = consoleClient.Post("/config/candidate", {{"Authorization", bearer}},
                                         "{}", "application/json");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 400);  // read whole, then refused as no configuration
    EXPECT_NE(fits->body.find("could not read"), std::string::npos) << fits->body;
}

TEST(ServerLimits, BodiesAboveTheCapAreRefusedWithoutBeingKept) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    httplib::Client client(server.host());
    const auto under =
        client.Post("/submitV2_1", std::string(rewardserver::RewardServer::maxBodyBytes, 'A'), "text/plain");
    ASSERT_TRUE(under);
    EXPECT_EQ(under->status, 400);  // read, then refused as not ours
    const auto over = client.Post(
        "/submitV2_1", std::string(rewardserver::RewardServer::maxBodyBytes + 1, 'A'), "text/plain");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
}

TEST(ServerLimits, PeersSendingAByteAtATimeNeitherStarveOthersNorStayForever) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    const int port = portOf(server);
    // From five addresses, as many as each may hold: together they would take most workers.
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        const int sock = connectTo(port, clientAddress(i / 8).c_str());
        ASSERT_GE(sock, 0);
        slow.push_back(sock);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string request = "GET /timestamp HTTP/1.1\r\nHost: x\r\nX-Padding: ";
        for (size_t at = 0; !stop; ++at) {
            for (int sock : slow) ::send(sock, &request[std::min(at, request.size() - 1)], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });

    httplib::Client client(server.host());
    client.set_read_timeout(3, 0);
    const auto answer = client.Get("/timestamp");
    EXPECT_TRUE(answer && answer->status == 200);

    // Every slow peer is cut off once its request deadline has passed, though it never stopped sending.
    const auto until =
        Clock::now() + rewardserver::LimitedHttpServer::Limits{}.requestDeadline + std::chrono::seconds(5);
    int closed = 0;
    for (int sock : slow) closed += closedBy(sock, until).has_value();
    stop = true;
    trickle.join();
    for (int sock : slow) ::close(sock);
    EXPECT_EQ(closed, 40);
}

TEST(ServerLimits, ARequestArrivingInPiecesWithinItsDeadlineIsReadWhole) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    // Pieces that split the header lines, the end of the headers and the body, a few milliseconds apart.
    const std::string request = redeemRequest("X-Padding: " + std::string(300, 'p') + "\r\n");
    const int sock = connectTo(portOf(server));
    ASSERT_GE(sock, 0);
    for (size_t at = 0; at < request.size(); at += 13) {
        ::send(sock, request.data() + at, std::min<size_t>(13, request.size() - at), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    const auto answer = closedBy(sock, Clock::now() + std::chrono::seconds(5));
    ::close(sock);
    ASSERT_TRUE(answer);
    EXPECT_EQ(statusLineOf(*answer), "HTTP/1.1 200 OK");
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    const auto reply = cipher->Decrypt(answer->substr(answer->find("\r\n\r\n") + 4));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(nlohmann::json::parse(*reply).value("isSuccess", false)) << *reply;
}

TEST(ServerLimits, ConnectionsBeyondTheBoundAreAnsweredBusyAtOnce) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    const rewardserver::LimitedHttpServer::Limits limits;
    const size_t bound = limits.workers + limits.waiting;
    std::vector<int> idle;
    for (size_t i = 0; i < bound + 8; ++i) {
        const int sock = connectTo(portOf(server), clientAddress(static_cast<int>(i / 8)).c_str());
        ASSERT_GE(sock, 0);
        idle.push_back(sock);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // far below the request deadline
    int busy = 0;
    for (int sock : idle) {
        const auto received = closedBy(sock, Clock::now() + std::chrono::milliseconds(20));
        if (received && received->starts_with("HTTP/1.1 503")) ++busy;
    }
    for (int sock : idle) ::close(sock);
    EXPECT_GE(busy, 8);
}

}  // namespace
