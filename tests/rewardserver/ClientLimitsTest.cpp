// One client address against the rest: its bound on both ports, the trusted proxy's forwarded clients, and the
// console's sign-in limit counted by client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "RawPeers.h"
#include "RewardServerProcess.h"
#include "StorageBackends.h"

namespace {

using testing_support::RewardServerProcess;
using namespace testing_support::raw;

std::string statusOf(const std::string& answer) {
    return statusLineOf(answer).substr(0, 12);
}

// The server started with BRIXEL_ADMIN_TOKEN set, so that its console runs.
struct WithConsole {
    explicit WithConsole(std::vector<std::string> args)
        : server((::setenv("BRIXEL_ADMIN_TOKEN", adminToken, 1), args)) {
        ::unsetenv("BRIXEL_ADMIN_TOKEN");
    }
    RewardServerProcess server;
};

// Connections that sent `request` and wait, holding their slot; closed at the end.
struct Held {
    std::vector<int> socks;
    void open(int port, const char* from, const std::string& request, int count) {
        for (int i = 0; i < count; ++i) {
            const int sock = connectTo(port, from);
            ASSERT_GE(sock, 0);
            ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
            socks.push_back(sock);
        }
        // Each is taken up by a worker at once; far below the request deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void close() {
        for (int sock : socks) ::close(sock);
        socks.clear();
    }
    ~Held() { close(); }
};

TEST(ClientLimits, OneAddressOverItsBoundIsAnsweredBusyAloneAndAtOnce) {
    WithConsole started({"--admin-port", "0", "--connections-per-client", "3"});
    const auto& server = started.server;
    ASSERT_TRUE(server.running() && !server.consoleHost().empty());
    struct Port {
        const char* what;
        int port;
        const char* get;
    };
    const Port ports[] = {
        {"game", portOf(server), "GET /timestamp HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"console", portOf(server.consoleHost()), "GET /console.css HTTP/1.1\r\nHost: x\r\n\r\n"}};
    for (const Port& port : ports) {
        Held idle;
        idle.open(port.port, "127.0.0.2", "", 3);
        const auto start = Clock::now();
        EXPECT_EQ(statusOf(exchange(port.port, "127.0.0.2", port.get)), "HTTP/1.1 503") << port.what;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << port.what;  // not after a deadline
        EXPECT_EQ(statusOf(exchange(port.port, "127.0.0.3", port.get)), "HTTP/1.1 200") << port.what;
        // Its slots come back as its connections end.
        idle.close();
        std::string again;
        for (int i = 0; i < 40 && statusOf(again) != "HTTP/1.1 200"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            again = exchange(port.port, "127.0.0.2", port.get);
        }
        EXPECT_EQ(statusOf(again), "HTTP/1.1 200") << port.what;
    }
    // Refused before a request was read, so counted apart from the requests.
    httplib::Client console(server.consoleHost());
    const auto scrape = console.Get("/metrics", {{"Authorization", std::string("Bearer ") + adminToken}});
    ASSERT_TRUE(scrape && scrape->status == 200);
    for (const char* port : {"game", "console"}) {
        EXPECT_NE(scrape->body.find(std::string("brixel_reward_connections_refused_total{port=\"") + port +
                                    "\"} 1\n"),
                  std::string::npos)
            << port;
    }
}

// On each back end, since the ledger keeps the client's address.
class BehindTheTrustedProxy : public testing_support::OnEachBackend {};

TEST_P(BehindTheTrustedProxy, EachForwardedClientIsBoundAndNamed) {
    constexpr const char* proxy = "127.0.0.9";
    const std::string db = testing_support::NewDatabaseText(GetParam());
    ASSERT_FALSE(db.empty());
    WithConsole started(
        {"--db", db, "--admin-port", "0", "--connections-per-client", "2", "--trusted-proxy", proxy});
    const auto& server = started.server;
    ASSERT_TRUE(server.running() && !server.consoleHost().empty());
    const int game = portOf(server);
    // The body never comes: each holds its client's slot until the request deadline.
    const auto waiting = [](const std::string& forwarded) {
        return "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwarded +
               "\r\nContent-Length: 10\r\n\r\n";
    };
    const auto get = [](const std::string& forwarded) {
        return "GET /timestamp HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwarded + "\r\n\r\n";
    };

    Held held;
    // The proxy's own connections are not bound: two clients' worth, and more, come through it.
    held.open(game, proxy, waiting("198.51.100.1, 203.0.113.5"), 2);
    held.open(game, proxy, waiting("203.0.113.6"), 1);
    const std::string refused = exchange(game, proxy, get("10.9.9.9, 203.0.113.5"));  // only the last entry counts
    EXPECT_EQ(statusOf(refused), "HTTP/1.1 503");
    EXPECT_NE(refused.find("too many connections from this address"), std::string::npos) << refused;
    EXPECT_EQ(statusOf(exchange(game, proxy, get("203.0.113.6"))), "HTTP/1.1 200");
    EXPECT_EQ(statusOf(exchange(game, proxy, get("not an address"))), "HTTP/1.1 200");  // the proxy's own
    // Any other peer's header is not believed: it is bound by its own address.
    held.open(game, "127.0.0.3", waiting("203.0.113.7"), 2);
    EXPECT_EQ(statusOf(exchange(game, "127.0.0.3", get("203.0.113.8"))), "HTTP/1.1 503");
    held.close();

    // The ledger keeps the forwarded client's address, as the operator sees it.
    ASSERT_EQ(statusOf(exchange(game, proxy, redeemRequest("X-Forwarded-For: 203.0.113.50\r\n"))), "HTTP/1.1 200");
    httplib::Client console(server.consoleHost());
    const auto listed = console.Get("/api/requests", {{"Authorization", std::string("Bearer ") + adminToken}});
    ASSERT_TRUE(listed && listed->status == 200);
    const auto requests = nlohmann::json::parse(listed->body)["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["clientAddress"], "203.0.113.50");
}

BRIXEL_ON_EACH_BACKEND(BehindTheTrustedProxy);

TEST(ClientLimits, TheConsolesSignInLimitCountsWrongTokensPerForwardedClientOnBothPaths) {
    constexpr const char* proxy = "127.0.0.9";
    WithConsole started({"--admin-port", "0", "--trusted-proxy", proxy});
    const auto& server = started.server;
    ASSERT_TRUE(server.running() && !server.consoleHost().empty());
    const int console = portOf(server.consoleHost());
    const auto signIn = [&](const std::string& client, const std::string& token) {
        const std::string form = "token=" + token;
        return statusOf(exchange(console, proxy,
                                 "POST /login HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
                                     "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                     std::to_string(form.size()) + "\r\n\r\n" + form));
    };
    const auto script = [&](const std::string& client, const std::string& token) {
        return statusOf(exchange(console, proxy,
                                 "GET /api/requests HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
                                     "\r\nAuthorization: Bearer " + token + "\r\n\r\n"));
    };
    struct Path {
        const char* what;
        std::function<std::string(const std::string&, const std::string&)> send;
        const char* ok;
    };
    const Path paths[] = {{"sign-in", signIn, "HTTP/1.1 303"}, {"Bearer", script, "HTTP/1.1 200"}};
    int n = 0;
    for (const Path& path : paths) {
        const std::string guesser = "203.0.113." + std::to_string(++n), other = "198.51.100." + std::to_string(n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(path.send(guesser, "guess-" + std::to_string(i)), "HTTP/1.1 401") << path.what;
        EXPECT_EQ(path.send(guesser, adminToken), "HTTP/1.1 429") << path.what;  // even the right token waits
        EXPECT_EQ(path.send(other, adminToken), path.ok) << path.what;           // another client behind the proxy
    }
    // The proxy itself was never locked out.
    EXPECT_EQ(script(proxy, adminToken), "HTTP/1.1 200");
}

}  // namespace
