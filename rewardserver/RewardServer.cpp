// Routes of the game-facing port. Logs name the request, never the key, e-mail, account or database password.
#include "rewardserver/RewardServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "rewardserver/JsonLog.h"
#include "rewardserver/Schema.h"
#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Binary mode hands the bytes on exactly as they are stored, without newline translation. An
// unreadable file throws, and since the constructor does not catch this, the server does not
// start.
std::string readConfig(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the configuration " + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in the constructor's initialiser list, so a key that Create turns down ends the start
// before the database is opened or any port is bound.
QivNS::QivCipher cipherOf(const std::string& key) {
    auto cipher = QivNS::QivCipher::Create(key);
    if (!cipher) throw std::runtime_error("the key must be exactly 16 bytes (ASCII characters)");
    return *cipher;
}

// Absent and wrongly typed members both become "", so callers test for emptiness only. A number is
// not converted: {"deviceId": 5} gives "", not "5".
std::string stringOr(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// Keeps "not given" apart from zero: 0 comes back as 0.0, while a missing member or a numeric
// string such as "5" comes back as nullopt.
std::optional<double> numberOf(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// Wall-clock time, cut down to whole seconds. The stores built by the constructor share this one
// clock.
long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Migrates before handing the database out, so the stores built on it start with the current
// schema. The constructor passes its member _schemaFound as `found`; that member has to be
// declared ahead of _database, or its own initialiser would run later and overwrite the value.
std::unique_ptr<SqlDatabase> openMigrated(const std::string& where, long long& found) {
    auto database = SqlDatabase::Open(where);
    found = Schema::Migrate(*database);
    return database;
}

// NUL cannot be stored as text on every back end, and a cut-short value would be a different value.
bool holdsNul(const json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (value.is_array())
        return std::any_of(value.begin(), value.end(), [](const json& element) { return holdsNul(element); });
    if (value.is_object())
        for (const auto& [key, element] : value.items())
            if (key.find('\0') != std::string::npos || holdsNul(element)) return true;
    // Numbers, booleans and null end here, as do arrays and objects in which nothing was found.
    return false;
}

constexpr const char* nulRefusal = "a value holds a NUL character";
constexpr std::chrono::milliseconds healthWait{1500};

// Plain, unencrypted answer for a body that could not be decrypted or lacks what its route needs
// to go on. Requests that were understood but turned down go through refused() instead.
RewardServer::Reply badRequest() {
    return {400, "text/plain", "bad request"};
}
// Deliberately not an encrypted refusal: a storage failure says nothing about whether the request
// was acceptable, so the game must not read it as a decision.
RewardServer::Reply unavailable() {
    return {503, "text/plain", "storage unavailable"};
}

}  // namespace

// Members are built in their order of declaration, and the stores keep using *_database, so it
// must be declared before them. The expiry is rounded up to whole seconds: 0.5 days gives 43200,
// and 0.00001 days (0.864 s) gives 1 rather than 0, because 0 means that pending requests never
// expire. ReviewStore and _checks must be given the same figure.
RewardServer::RewardServer(const ServerOptions& options)
    : _options(options),
      _cipher(cipherOf(options.key)),
      _database(openMigrated(options.dbFile, _schemaFound)),
      _reviews(*_database, static_cast<long long>(std::ceil(options.expireDays * 86400)), nowSeconds,
               options.holdLedgerMs),
      _configs(*_database, nowSeconds),
      _summary(*_database, nowSeconds),
      _audit(*_database),
      _fetches(*_database, nowSeconds),
      _checks({options.awardsPerDay, options.shortestVideoSeconds, options.requestsPerHour, options.refuseFactor,
               static_cast<long long>(std::ceil(options.expireDays * 86400))}) {
    // std::cref makes the store call this very _checks object instead of a copy, so _checks must
    // stay alive and in place for as long as Submit can run.
    _reviews.SetScreen(std::cref(_checks));
    _server.SetClients({static_cast<size_t>(options.connectionsPerClient), options.trustedProxy});
    _server.OnRefusedUnread([this] { _metrics.CountRefusedUnread(ServerMetrics::Port::game); });
    const std::string document = readConfig(options.configFile);
    // The note names the file only: the history is shown to every operator, the server's folders are not.
    const std::string note = "from " + std::filesystem::path(options.configFile).filename().string();
    // Stays at its defaults only if Adopt throws. A configuration that is merely turned down comes
    // back in here and does not end the start.
    ConfigHistory::Change start;
    try {
        start = _configs.Adopt(document, note, options.configGiven, options.configConfirm);
    } catch (const SqlError&) {
        // Caught ahead of the handler below so that a database failure passes through unchanged
        // and is not reported as trouble with the configuration file.
        throw;
    } catch (const std::runtime_error& refused) {
        // Whoever starts the server gets the full path here, unlike the note, which is kept in the
        // history.
        throw std::runtime_error(std::string(refused.what()) + ": " + options.configFile);
    }
    // A refused or unconfirmed document is only logged; the start goes on with whatever
    // _configs.Current() holds. If there is no error, no confirmation needed and nothing accepted,
    // neither line is written.
    if (!start.error.empty() || start.needsConfirmation)
        JsonLog::Write("config_refused", {{"file", options.configFile},
                                          {"error", start.error},
                                          {"differences", start.differences},
                                          {"hint", start.needsConfirmation ? "start with --config-confirm to serve it" : ""}});
    else if (start.accepted)
        JsonLog::Write("config_change", {{"accepted", true}, {"version", start.version}, {"by", ConfigHistory::startOperator}});
    // Logged after Adopt, so configVersion is the version really being served, even when the file
    // given was refused.
    JsonLog::Write("storage", {{"kind", _database->kind()},
                               {"schemaFound", _schemaFound},
                               {"schema", Schema::currentVersion},
                               {"configVersion", _configs.Current().version}});
    routes();
}

// Returns the port in use, or -1 when binding fails. Port 0 lets the system choose, so the caller
// has to use the result: with 8080 configured it is 8080 or -1, with 0 it is whichever port was
// free.
int RewardServer::Bind() {
    const int port = _options.port == 0 ? _server.bind_to_any_port(_options.host)
                     : _server.bind_to_port(_options.host.c_str(), _options.port) ? _options.port
                                                                                  : -1;
    if (port > 0) _server.WidenBacklog();
    return port;
}

// Needs a successful Bind first. Blocks the calling thread until the server is stopped.
bool RewardServer::Listen() {
    return _server.listen_after_bind();
}

// Has to come from another thread than the one inside Listen, which returns as a result.
void RewardServer::Stop() {
    _server.stop();
}

void RewardServer::routes() {
    _server.set_payload_max_length(maxBodyBytes);
    // Runs once a response is ready, so the status and duration are final. Only the method and
    // path are logged, never the body.
    _server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const double ms = LimitedHttpServer::MillisecondsSinceRequestStart();
        _metrics.CountRequest(ServerMetrics::Port::game, request.path, response.status, ms);
        JsonLog::Write("request", {{"port", "game"},
                                   {"method", request.method},
                                   {"path", request.path},
                                   {"status", response.status},
                                   {"ms", ms}});
    });
    // The handlers keep `path` as a bare pointer. That works after the loop has ended because it
    // points to a string literal, which lives as long as the program.
    for (const char* path : {"/mulitConfigV2_1", "/submitV2_1", "/settleV2_1", "/withdrawV2_1"}) {
        _server.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
            const Reply reply = HandlePost(path, request.body, request.remote_addr);
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType.c_str());
        });
    }
    _server.Get("/timestamp", [this](const httplib::Request&, httplib::Response& response) {
        // Milliseconds, unlike nowSeconds: 1700000000000 here is 1700000000 there. A configured
        // fixed time replaces the clock on this route only.
        const long long now =
            _options.fixedTimeMs.value_or(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
        response.set_content(json{{"timestamp", now}}.dump(), "application/json");
    });
    // Answers from the configured price without asking any other service. The price is sent as
    // text, and "data" is an array even though it holds a single market.
    _server.Get("/v2/assets/bitcoin/markets", [this](const httplib::Request&, httplib::Response& response) {
        const json market = {{"exchangeId", "reference"},
                             {"baseSymbol", "BTC"},
                             {"quoteSymbol", "USD"},
                             {"priceUsd", QivNS::FormatDouble(_options.btcPriceUsd)}};
        response.set_content(json{{"data", json::array({market})}}.dump(), "application/json");
    });
    // For load balancers and monitors: answers 200 only after a round trip to the database, 503 when that
    // takes longer than a monitor should wait.
    _server.Get("/health", [this](const httplib::Request&, httplib::Response& response) {
        try {
            long long schema = 0;
            // The transaction only fills `schema`; the answer is built after it has ended, so a
            // failure or timeout cannot leave a half-written 200 behind.
            _database->transactWithin(healthWait,
                                      [&](SqlSession& session) { schema = Schema::VersionOf(session); });
            response.set_content(json{{"status", "ok"},
                                      {"storage", _database->kind()},
                                      {"schema", schema},
                                      {"configVersion", _configs.Current().version}}
                                     .dump(),
                                 "application/json");
        } catch (const std::exception& failure) {
            // The cause goes to the log alone; the monitor is told no more than "unavailable".
            _metrics.CountDatabaseError();
            JsonLog::Write("health_failed", {{"error", failure.what()}});
            response.status = 503;
            response.set_content(json{{"status", "unavailable"}}.dump(), "application/json");
        }
    });
}

// Catches SqlError for all four answer methods, so they let storage failures pass and never turn
// them into a decision. Other exceptions go on to the caller.
RewardServer::Reply RewardServer::HandlePost(const std::string& path, const std::string& body,
                                             const std::string& clientAddress) {
    // Tested before any decryption. The HTTP server has the same limit, but this method can also
    // be called without it.
    if (body.size() > maxBodyBytes) return {413, "text/plain", "request too large"};
    try {
        if (path == "/mulitConfigV2_1") return answerConfig(body);
        if (path == "/submitV2_1") return answerSubmit(body, clientAddress);
        if (path == "/settleV2_1") return answerSettle(body);
        if (path == "/withdrawV2_1") return answerWithdraw(body);
    } catch (const SqlError& failure) {
        _metrics.CountDatabaseError();
        JsonLog::Write("storage_failed", {{"path", path}, {"error", failure.what()}});
        return unavailable();
    }
    // The registered routes all match above, so only a direct caller with another path gets here.
    return {404, "text/plain", "not found"};
}

RewardServer::Reply RewardServer::encrypted(const std::string& text) const {
    return {200, "text/plain", _cipher.Encrypt(text)};
}

// The game reads only this as a refusal; a bare HTTP error would look to it like a lost answer.
RewardServer::Reply RewardServer::refused(const std::string& message) const {
    return encrypted(json{{"isSuccess", false}, {"msg", message}}.dump());
}

RewardServer::Reply RewardServer::answerConfig(const std::string& request) {
    const auto text = _cipher.Decrypt(request);
    // With exceptions switched off, malformed text yields a discarded value, and a failed
    // decryption yields null. Neither is an object, so the one test below covers both. The other
    // answer methods parse in the same way.
    const json body = text ? json::parse(*text, nullptr, false) : json();
    if (!body.is_object()) {
        JsonLog::Write("undecodable", {{"path", "/mulitConfigV2_1"}});
        return badRequest();
    }
    // Counted once the body has proved readable and before the options below, so delayed fetches
    // and those given the error page count too.
    _fetches.Count();
    if (_options.holdConfigMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(_options.holdConfigMs));
    // Status 200 with unencrypted HTML: the game receives an apparently successful answer that is
    // not a configuration.
    if (_options.errorPage) return {200, "text/html", "<html><body><h1>502 Bad Gateway</h1></body></html>"};
    return {200, "text/plain", encryptedConfig()};
}

// Encrypts a document once per version and reuses the result. The current version is read before
// the lock, so a thread still holding version 4 may replace a cached 5; it returns the text for 4,
// and the next caller with 5 encrypts again. Comparing with != rather than < is what makes this
// work, and the copy returned is made under the lock.
std::string RewardServer::encryptedConfig() {
    ConfigHistory::Served served = _configs.Current();
    std::lock_guard lock(_configAnswerMutex);
    if (served.version != _configAnswerVersion) {
        _configAnswer = _cipher.Encrypt(served.document);
        _configAnswerVersion = served.version;
    }
    return _configAnswer;
}

RewardServer::Reply RewardServer::answerSubmit(const std::string& request, const std::string& clientAddress) {
    const auto text = _cipher.Decrypt(request);
    const json body = text ? json::parse(*text, nullptr, false) : json();
    // For a body that is no object this iterator is only a placeholder; the condition below tests
    // is_object first and never uses it then.
    const auto cashInfo = body.is_object() ? body.find("cashInfo") : body.end();
    if (!body.is_object() || cashInfo == body.end() || !cashInfo->is_object()) {
        JsonLog::Write("undecodable", {{"path", "/submitV2_1"}});
        return badRequest();
    }
    // Covers the whole body, including members not read below, before anything is stored. The body
    // was readable, so the game gets a proper refusal rather than a 400.
    if (holdsNul(body)) {
        JsonLog::Write("redeem", {{"accepted", false}, {"reason", nulRefusal}});
        return refused(nulRefusal);
    }
    ReviewStore::Request redeem;
    redeem.clientAddress = clientAddress;
    redeem.gameId = stringOr(body, "gameId");
    redeem.deviceId = stringOr(body, "deviceId");
    redeem.currency = stringOr(*cashInfo, "itemCurrency");
    redeem.itemName = stringOr(*cashInfo, "itemName");
    redeem.email = stringOr(*cashInfo, "email");
    redeem.account = stringOr(*cashInfo, "paypalAccount");
    redeem.requestId = stringOr(body, "requestId");
    // An overlong id is dropped, not shortened, since two ids with the same beginning would become
    // one and the second redeem would be answered with the first one's review. The request goes on
    // as if sent without an id.
    if (redeem.requestId.size() > maxRequestIdLength) redeem.requestId.clear();
    const auto achievement = body.find("achievement");
    // Without this object reviewIds stays empty, so the ledger treats none of the device's
    // accepted requests as already deducted. With a balance of 30 and 20 still held, 10 is left
    // and an item of 15 is refused.
    if (achievement != body.end() && achievement->is_object()) {
        redeem.reviewIds = stringOr(*achievement, "QIV_review_ids");
        redeem.achievement = achievement->dump(-1, ' ', false, json::error_handler_t::replace);
    }
    const auto itemValue = numberOf(*cashInfo, "itemValue");
    const auto amount = numberOf(*cashInfo, "amount");

    ReviewStore::Decision decision;
    // Stops only missing or wrongly typed values; an explicit 0 is passed on to Submit.
    if (!itemValue || !amount || redeem.currency.empty() || redeem.itemName.empty())
        decision.reason = "incomplete redeem request";
    else {
        redeem.itemValue = *itemValue;
        redeem.amount = *amount;
        // If storage fails here, the exception leaves for HandlePost: the game gets a 503 and no
        // "redeem" line is logged.
        decision = _reviews.Submit(redeem);
    }
    // Written for accepted and refused requests alike. An incomplete request shows value and
    // balance as 0, because they were never copied.
    JsonLog::Write("redeem", {{"device", JsonLog::Masked(redeem.deviceId)},
                              {"currency", redeem.currency},
                              {"item", redeem.itemName},
                              {"value", redeem.itemValue},
                              {"balance", redeem.amount},
                              {"email", JsonLog::Masked(redeem.email)},
                              {"account", JsonLog::Masked(redeem.account)},
                              {"accepted", decision.accepted},
                              {"repeated", decision.repeated},
                              {"reviewId", decision.reviewId},
                              {"reason", decision.reason}});
    for (const auto& flag : decision.flags) _metrics.CountFlag(flag.name);
    if (!decision.accepted) return refused(decision.reason);
    // The request is already stored at this point. A game that gives up waiting can resend the
    // same request id and gets the same review back.
    if (_options.holdSubmitMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(_options.holdSubmitMs));
    // For a repeated request these are the first review's id and time, so a resend gives the game
    // the same data as the lost answer.
    json data = {{"reviewId", decision.reviewId}, {"timestamp", decision.createdAt}};
    if (!redeem.requestId.empty()) data["requestId"] = redeem.requestId;
    return encrypted(json{{"isSuccess", true}, {"data", std::move(data)}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

RewardServer::Reply RewardServer::answerSettle(const std::string& request) {
    const auto text = _cipher.Decrypt(request);
    const json body = text ? json::parse(*text, nullptr, false) : json();
    const std::string deviceId = body.is_object() ? stringOr(body, "deviceId") : "";
    if (deviceId.empty()) {
        JsonLog::Write("undecodable", {{"path", "/settleV2_1"}});
        return badRequest();
    }
    if (holdsNul(body)) {
        JsonLog::Write("settle", {{"refused", nulRefusal}});
        return refused(nulRefusal);
    }
    // Made an array from the start, so a device without requests gets [] and not null.
    json requests = json::array();
    for (const auto& listed : _reviews.RequestsOf(deviceId)) {
        json entry = {{"reviewId", listed.reviewId},
                      {"itemName", listed.itemName},
                      {"itemCurrency", listed.currency},
                      {"itemValue", listed.itemValue},
                      {"state", listed.state}};
        // Left out rather than sent empty, so the game can tell a request stored without an id.
        if (!listed.requestId.empty()) entry["requestId"] = listed.requestId;
        requests.push_back(std::move(entry));
    }
    // The count has to be taken before `requests` is moved into the answer below.
    JsonLog::Write("settle", {{"device", JsonLog::Masked(deviceId)}, {"requests", requests.size()}});
    // "requestIds" tells the game that this server keeps its request ids and offers the withdraw call.
    return encrypted(json{{"isSuccess", true}, {"data", {{"requests", std::move(requests)}, {"requestIds", true}}}}
                         .dump(-1, ' ', false, json::error_handler_t::replace));
}

RewardServer::Reply RewardServer::answerWithdraw(const std::string& request) {
    const auto text = _cipher.Decrypt(request);
    const json body = text ? json::parse(*text, nullptr, false) : json();
    const std::string deviceId = body.is_object() ? stringOr(body, "deviceId") : "";
    const std::string requestId = body.is_object() ? stringOr(body, "requestId") : "";
    // Withdrawing works by the game's own id, so one is required. An id over the limit is never
    // stored by answerSubmit and cannot match anything.
    if (deviceId.empty() || requestId.empty() || requestId.size() > maxRequestIdLength) {
        JsonLog::Write("undecodable", {{"path", "/withdrawV2_1"}});
        return badRequest();
    }
    const auto outcome = _reviews.Withdraw(deviceId, requestId);
    JsonLog::Write("withdraw", {{"device", JsonLog::Masked(deviceId)},
                                {"outcome", outcome == ReviewStore::Outcome::changed     ? "withdrawn"
                                            : outcome == ReviewStore::Outcome::unchanged ? "not pending"
                                                                                         : "unknown"}});
    // A bare 404, not an encrypted refusal: "isSuccess" false on this route is kept for a request
    // that exists but was already decided or given back.
    if (outcome == ReviewStore::Outcome::unknown) return {404, "text/plain", "no such request"};
    if (outcome == ReviewStore::Outcome::unchanged)
        return encrypted(json{{"isSuccess", false}, {"msg", "the request is no longer pending"}}.dump());
    // Sent only when this call made the change. Repeating the same withdraw finds the request no
    // longer pending and gets the answer above.
    return encrypted(json{{"isSuccess", true}, {"data", {{"requestId", requestId}, {"state", "withdrawn"}}}}.dump());
}

}  // namespace rewardserver
