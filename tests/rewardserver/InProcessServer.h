// The reward server and, with a token, its console, serving on loopback threads of the test process.
#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "reward/transport/QivCipher.h"
#include "rewardserver/AdminConsole.h"
#include "rewardserver/EconomyProjection.h"
#include "rewardserver/JsonLog.h"
#include "rewardserver/RewardServer.h"

namespace testing_support {

// The server options and redeemThrough both take this key, so a redeem can be read only by a
// server started with the same one.
inline constexpr const char* testKey = "Brixel-Test-Key!";
inline constexpr const char* testAdminToken = "operator-token-0123456789-abcdefghij";

// Every call builds fresh options, so a test may change its copy before starting a server. The
// default database lives in memory and is gone with the server; a test whose data must outlive one
// server names its own.
inline rewardserver::ServerOptions serverOptions(const std::string& db = ":memory:") {
    rewardserver::ServerOptions options;
    options.key = testKey;
    options.configFile = std::string(BRIXEL_SOURCE_DIR) + "/rewardserver/default_config.json";
    options.dbFile = db;
    // No simulator unless a test names one (its projections then fail at once); few players, and no
    // address-space limit: the sanitizers reserve far more than any limit would allow.
    options.economyBinary = "/nonexistent/brixel-economy";
    options.projectionPlayers = 20;
    options.projectionMemoryMb = 0;
    return options;
}

// Serves from the end of construction until destruction. Both threads reach the server and the
// console through `this`, so the object must stay where it was built, which is why it cannot be
// copied.
struct InProcessServer {
    rewardserver::RewardServer server;
    // Stays empty when there is neither an admin token nor an extra operator; consolePort is then
    // -1 and consoleServing never starts.
    std::optional<rewardserver::AdminConsole> console;
    int port = -1, consolePort = -1;
    std::thread serving, consoleServing;

    // `extraOperators`: further (name, token) pairs beside the admin token.
    explicit InProcessServer(const rewardserver::ServerOptions& options,
                             std::string adminToken = testAdminToken,
                             const std::vector<std::pair<std::string, std::string>>& extraOperators = {})
        : server((rewardserver::JsonLog::SetQuiet(true), options)) {
        // Binding happens here and not on the thread, so the port is known before anything listens
        // and host() is right once the constructor returns.
        port = server.Bind();
        serving = std::thread([this] { server.Listen(); });
        if (!adminToken.empty() || !extraOperators.empty()) {
            auto operators = rewardserver::ConsoleAuth::AdminOperator(adminToken);
            // An extra operator is the entry AdminOperator makes for its own token, renamed
            // afterwards, so it gets the same rights as the admin and differs by name and token.
            for (const auto& [name, token] : extraOperators) {
                auto named = rewardserver::ConsoleAuth::AdminOperator(token).at(0);
                named.name = name;
                operators.push_back(std::move(named));
            }
            // The console is built from the server's own parts, so it comes after the server here,
            // and as the later member it is also destroyed first.
            console.emplace(server.reviews(), server.configs(), server.summary(), server.audit(),
                            server.metrics(), std::move(operators), options.awardsPerDay,
                            rewardserver::ProjectionSettingsOf(options));
            // Port 0 lets the system pick a free one, so test processes running side by side do
            // not collide.
            consolePort = console->Bind(0);
            consoleServing = std::thread([this] { console->Listen(); });
        }
        // listen_after_bind flips the running flag on its own thread; wait so that Stop() is never missed.
        for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Each Stop() comes before its join(), which would otherwise wait for a Listen() that does not
    // return. A std::thread destroyed while joinable ends the process, and joining one that was
    // never started throws, hence the check for a console.
    ~InProcessServer() {
        server.Stop();
        serving.join();
        if (console) {
            console->Stop();
            consoleServing.join();
        }
    }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    std::string host() const { return "http://127.0.0.1:" + std::to_string(port); }
    httplib::Client consoleClient() const {
        httplib::Client client("127.0.0.1", consolePort);
        client.set_read_timeout(10, 0);
        return client;
    }

  private:
    // A result is true as soon as some response arrived, whatever its status, so this asks only
    // whether the ports answer. The constructor polls it up to 200 times with 5 ms between, about
    // a second of waiting, and then goes on even if nothing answered.
    bool ready() {
        httplib::Client client("127.0.0.1", port);
        const bool game = static_cast<bool>(client.Get("/timestamp"));
        if (!console) return game;
        httplib::Client admin("127.0.0.1", consolePort);
        return game && static_cast<bool>(admin.Get("/console.css"));
    }
};

// A redeem as the game encrypts it, paid to the account "acct-" + device; returns the review id, or "" when
// refused.
inline std::string redeemThrough(httplib::Client& client, const std::string& device, double value,
                                 double amount, const std::string& email = "who@example.com",
                                 const std::string& achievement = "{}", const std::string& reviewIds = "",
                                 const std::string& itemName = "PayPal $5") {
    const auto cipher = QivNS::QivCipher::Create(testKey);
    // `value` is the price of the item and `amount` the balance the device reports: 5 and 16 ask
    // for an item worth 5 out of 16.
    nlohmann::json body = {{"deviceId", device},
                           {"gameId", "brixel"},
                           {"cashInfo",
                            {{"amount", amount},
                             {"paypalAccount", "acct-" + device},
                             {"email", email},
                             {"itemName", itemName},
                             {"itemValue", value},
                             {"itemCurrency", "PayPal"}}},
                           {"achievement", nlohmann::json::parse(achievement)}};
    // Replaces a QIV_review_ids already given in `achievement`, which therefore has to parse to an
    // object. When empty the field is not sent at all.
    if (!reviewIds.empty()) body["achievement"]["QIV_review_ids"] = reviewIds;
    const auto answer = client.Post("/submitV2_1", cipher->Encrypt(body.dump()), "text/plain");
    if (!answer || answer->status != 200) return "";
    // An answer that cannot be decrypted becomes the text "null", and one that is not JSON gives a
    // discarded value instead of an exception; neither is an object, so both end as "".
    const auto reply = nlohmann::json::parse(cipher->Decrypt(answer->body).value_or("null"), nullptr, false);
    return reply.is_object() && reply.value("isSuccess", false) ? reply["data"].value("reviewId", "") : "";
}

}  // namespace testing_support
