// The server against hostile peers: oversized bodies, byte-at-a-time peers, more peers than workers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "RewardServerProcess.h"
#include "rewardserver/LimitedHttpServer.h"
#include "rewardserver/RewardServer.h"

namespace {

using testing_support::RewardServerProcess;
using Clock = std::chrono::steady_clock;

int portOf(const RewardServerProcess& server) {
    return std::stoi(server.host().substr(server.host().rfind(':') + 1));
}

int connectTo(int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// What the server sent before closing, or nullopt if it kept the connection open until `until`.
std::optional<std::string> closedBy(int sock, Clock::time_point until) {
    std::string received;
    while (Clock::now() < until) {
        pollfd ready{sock, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return received;
        received.append(buffer, static_cast<size_t>(n));
    }
    return std::nullopt;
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
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        const int sock = connectTo(port);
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

TEST(ServerLimits, ConnectionsBeyondTheBoundAreAnsweredBusyAtOnce) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    const rewardserver::LimitedHttpServer::Limits limits;
    const size_t bound = limits.workers + limits.waiting;
    std::vector<int> idle;
    for (size_t i = 0; i < bound + 8; ++i) {
        const int sock = connectTo(portOf(server));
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
