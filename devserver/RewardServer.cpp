// Routes of the reference server. Logs name the request, never the key, e-mail or account.
#include "devserver/RewardServer.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Answers the game's configuration and redeem requests over HTTP, with two plain JSON routes for
// the time and a bitcoin price. Construction loads the key, configuration and store and registers
// the routes; Bind must then succeed before Listen serves. Both POST handlers decrypt the body,
// parse it and answer 400 in plain text if that gives no JSON object; the redeem handler leaves
// the ledger decision to ReviewStore and encrypts the outcome. Log lines are written under
// logMutex, so those of different threads do not mix.
std::mutex logMutex;

template <class... Parts>
void logLine(const Parts&... parts) {
    std::lock_guard lock(logMutex);
    (std::cerr << ... << parts) << std::endl;
}

// Checks the JSON at startup but returns the file's own text, so the game gets it unchanged,
// spacing included.
std::string readConfig(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the configuration " + file);
    std::ostringstream text;
    text << in.rdbuf();
    if (!json::accept(text.str())) throw std::runtime_error("the configuration " + file + " is not JSON");
    return text.str();
}

QivNS::QivCipher cipherOf(const std::string& key) {
    auto cipher = QivNS::QivCipher::Create(key);
    if (!cipher) throw std::runtime_error("the key must be exactly 16 characters");
    return *cipher;
}

// A missing field and one of another type both give "", so callers need no type checks and treat
// the two alike.
std::string stringOr(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// nullopt keeps a missing number apart from a real 0; the text "5" is not converted.
std::optional<double> numberOf(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// Keeps the first character and hides the length: "sample" becomes "s***". Empty text stays empty,
// so the log shows that none was given.
std::string masked(const std::string& text) { return text.empty() ? "" : text.substr(0, 1) + "***"; }

}  // namespace

// Members are built in the header's order, and a bad key, configuration or database throws before
// any route exists.
RewardServer::RewardServer(const ServerOptions& options)
    : _options(options),
      _cipher(cipherOf(options.key)),
      _configText(readConfig(options.configFile)),
      _reviews(options.dbFile) {
    routes();
}

int RewardServer::Bind() {
    // Port 0 lets the system choose, and the chosen port is returned so that the caller can print
    // it.
    if (_options.port == 0) return _server.bind_to_any_port(_options.host);
    return _server.bind_to_port(_options.host.c_str(), _options.port) ? _options.port : -1;
}

bool RewardServer::Listen() { return _server.listen_after_bind(); }

void RewardServer::Stop() { _server.stop(); }

void RewardServer::routes() {
    _server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        logLine(request.remote_addr, " ", request.method, " ", request.path, " -> ", response.status);
    });
    _server.Post("/mulitConfigV2_1",
                 [this](const httplib::Request& request, httplib::Response& response) { answerConfig(request, response); });
    _server.Post("/submitV2_1",
                 [this](const httplib::Request& request, httplib::Response& response) { answerSubmit(request, response); });
    _server.Get("/timestamp", [this](const httplib::Request&, httplib::Response& response) {
        // Milliseconds here, but the timestamp in a redeem answer is in seconds.
        const long long now = _options.fixedTimeMs.value_or(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        response.set_content(json{{"timestamp", now}}.dump(), "application/json");
    });
    _server.Get("/v2/assets/bitcoin/markets", [this](const httplib::Request&, httplib::Response& response) {
        const json market = {{"exchangeId", "reference"},
                             {"baseSymbol", "BTC"},
                             {"quoteSymbol", "USD"},
                             {"priceUsd", QivNS::FormatDouble(_options.btcPriceUsd)}};
        response.set_content(json{{"data", json::array({market})}}.dump(), "application/json");
    });
}

void RewardServer::answerEncrypted(httplib::Response& response, const std::string& text) {
    response.set_content(_cipher.Encrypt(text), "text/plain");
}

void RewardServer::answerConfig(const httplib::Request& request, httplib::Response& response) {
    const auto text = _cipher.Decrypt(request.body);
    // The false makes parse return a discarded value instead of throwing. That value and the null
    // used when decryption fails both fail is_object, so they share one answer.
    const json body = text ? json::parse(*text, nullptr, false) : json();
    if (!body.is_object()) {
        logLine("configuration request that does not decode with our key");
        response.status = 400;
        response.set_content("bad request", "text/plain");
        return;
    }
    logLine("configuration for game ", stringOr(body, "gameId"), " channel ", stringOr(body, "channel"));
    // Tested after decoding, so a request that does not decode still gets the 400. The page goes
    // out unencrypted.
    if (_options.errorPage) {
        response.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
        return;
    }
    answerEncrypted(response, _configText);
}

void RewardServer::answerSubmit(const httplib::Request& request, httplib::Response& response) {
    const auto text = _cipher.Decrypt(request.body);
    const json body = text ? json::parse(*text, nullptr, false) : json();
    const auto cashInfo = body.is_object() ? body.find("cashInfo") : body.end();
    if (!body.is_object() || cashInfo == body.end() || !cashInfo->is_object()) {
        logLine("redeem request that does not decode with our key");
        response.status = 400;
        response.set_content("bad request", "text/plain");
        return;
    }
    ReviewStore::Request redeem;
    redeem.gameId = stringOr(body, "gameId");
    redeem.deviceId = stringOr(body, "deviceId");
    redeem.currency = stringOr(*cashInfo, "itemCurrency");
    redeem.itemName = stringOr(*cashInfo, "itemName");
    redeem.email = stringOr(*cashInfo, "email");
    redeem.account = stringOr(*cashInfo, "paypalAccount");
    const auto itemValue = numberOf(*cashInfo, "itemValue");
    const auto amount = numberOf(*cashInfo, "amount");

    ReviewStore::Decision decision;
    // An item value of 0 is not incomplete: it goes on to Submit, which refuses it with its own
    // reason.
    if (!itemValue || !amount || redeem.currency.empty() || redeem.itemName.empty())
        decision.reason = "incomplete redeem request";
    else {
        redeem.itemValue = *itemValue;
        redeem.amount = *amount;
        decision = _reviews.Submit(redeem);
    }
    // For an incomplete request the numbers were not copied, so value and balance are logged as 0.
    logLine("redeem ", redeem.currency, " \"", redeem.itemName, "\" value ", redeem.itemValue, " balance ",
            redeem.amount, " email ", masked(redeem.email), " account ", masked(redeem.account), ": ",
            decision.accepted ? "accepted " + decision.reviewId : "refused, " + decision.reason);
    // A refusal is an encrypted answer with isSuccess false and the reason in msg, not an HTTP
    // error.
    if (!decision.accepted) return answerEncrypted(response, json{{"isSuccess", false}, {"msg", decision.reason}}.dump());
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    answerEncrypted(response,
                    json{{"isSuccess", true}, {"data", {{"reviewId", decision.reviewId}, {"timestamp", now}}}}.dump());
}

}  // namespace rewardserver
