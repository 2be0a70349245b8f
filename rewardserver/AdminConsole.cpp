// Routes of the operator console; e-mail and account are shown on pages, never logged.
#include "rewardserver/AdminConsole.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "rewardserver/ConsolePages.h"
#include "rewardserver/RequestExport.h"
#include "rewardserver/JsonLog.h"
#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Form fields of a POST body (URL-encoded, or multipart for a configuration document: the library refuses
// URL-encoded bodies above 8 KB) and the query of any request; the body wins.
std::string field(const httplib::Request& request, const std::string& name) {
    // A part of a multipart body wins even when it is empty. A field found nowhere also gives "",
    // so callers cannot tell a missing field from an empty one.
    if (request.has_file(name)) return request.get_file_value(name).content;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        httplib::Params form;
        // The body is parsed into its own map, apart from the request's parameters, so that a
        // field in it beats a query parameter of the same name.
        httplib::detail::parse_query_text(request.body, form);
        const auto it = form.find(name);
        if (it != form.end()) return it->second;
    }
    return request.has_param(name) ? request.get_param_value(name) : "";
}

std::string cookie(const httplib::Request& request, std::string_view name) {
    const std::string header = request.get_header_value("Cookie");
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        std::string_view part(header.data() + at, end - at);
        while (part.starts_with(' ')) part.remove_prefix(1);
        // The '=' must follow the name directly: looking for "sid" in "sidx=1; sid=abc" passes
        // over the first part and returns "abc". The size test comes first because it keeps
        // part[name.size()] inside the view.
        if (part.size() > name.size() && part.starts_with(name) && part[name.size()] == '=')
            return std::string(part.substr(name.size() + 1));
        at = end + 1;
    }
    return "";
}

// Behind a TLS-terminating proxy on this machine, the proxy says the browser used https.
bool overHttps(const httplib::Request& request) {
    return request.get_header_value("X-Forwarded-Proto") == "https";
}

void html(httplib::Response& response, int status, const std::string& page) {
    response.status = status;
    response.set_content(page, "text/html; charset=utf-8");
}

void jsonAnswer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    // Stored text that is not valid UTF-8 is written with replacement characters; with the default
    // handler dump would throw and the whole answer would be lost.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void redirect(httplib::Response& response, const std::string& to) {
    // 303 makes the browser fetch the target with GET, so reloading the page it lands on does not
    // send the form again.
    response.status = 303;
    response.set_header("Location", to);
}

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// PostgreSQL refuses text that is not UTF-8, SQLite would keep it: both refuse it here instead.
bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length of the sequence: 0xC3 >> 5 is 6, so two bytes.
        // A continuation byte or an impossible lead gives 0 and is refused on the next line.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9 that is 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
        unsigned long code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code that needs each length, indexed by length; anything below it is an
        // overlong form. C0 AF decodes to 0x2F, which is under 0x80 and so refused.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Surrogates and codes above 0x10FFFF are not valid UTF-8. Zero would be, but a PostgreSQL
        // text value cannot hold it.
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0)
            return false;
        i += length;
    }
    return true;
}

// Scripts may send the document itself as the body.
std::string documentOf(const httplib::Request& request) {
    // When the body is the document itself, the other fields (note, confirm, version) can only
    // come from the query, where field() finds them.
    return request.get_header_value("Content-Type").starts_with("application/json")
               ? request.body
               : field(request, "document");
}

json projectionJson(const ConfigProjections::Projection& projection) {
    // Every figure gets the same four keys; one without a number has a null value, which a script
    // can tell from a real 0.
    json figures = json::array();
    for (const auto& figure : projection.figures)
        figures.push_back({{"key", figure.key},
                           {"label", figure.label},
                           {"text", figure.text},
                           {"value", figure.value ? json(*figure.value) : json(nullptr)}});
    return {{"stage", ConfigProjections::StageName(projection.stage)},
            {"error", projection.error},
            {"figures", std::move(figures)}};
}

constexpr const char* unknownStateRefusal =
    "state must be pending, approved, rejected, expired or withdrawn (or empty for every state)";

}  // namespace

AdminConsole::AdminConsole(ReviewStore& reviews, ConfigHistory& configs, ActivitySummary& summary,
                           AuditLog& audit, ServerMetrics& metrics, ConsoleAuth::Operators operators,
                           long long awardsPerDay, ProjectionSettings projections)
    : _reviews(reviews),
      _configs(configs),
      _summary(summary),
      _audit(audit),
      _metrics(metrics),
      _auth(std::move(operators)),
      _awardsPerDay(awardsPerDay),
      _projections(std::move(projections)) {
    _server.OnRefusedUnread([this] { _metrics.CountRefusedUnread(ServerMetrics::Port::console); });
    // The registered handlers capture this, so the console must stay at its address and outlive
    // the running server.
    routes();
}

int AdminConsole::Bind(int port) {
    // Binds to the loopback address only, so other machines reach the console through a proxy on
    // this one. Port 0 lets the system pick a free port, and the return value is then the way to
    // learn which; -1 means the bind failed.
    const int bound = port == 0                                 ? _server.bind_to_any_port("127.0.0.1")
                      : _server.bind_to_port("127.0.0.1", port) ? port
                                                                : -1;
    if (bound > 0) _server.WidenBacklog();
    return bound;
}

bool AdminConsole::Listen() {
    // Serves the socket that Bind opened, so Bind must have succeeded first. The call blocks until
    // the server stops, which is why Stop has to come from another thread or a handler.
    return _server.listen_after_bind();
}

void AdminConsole::Stop() {
    _server.stop();
}

std::optional<AdminConsole::Caller> AdminConsole::callerOf(const httplib::Request& request, bool& limited) {
    const std::string authorization = request.get_header_value("Authorization");
    // A request with an Authorization header is judged by that header alone: a wrong token is not
    // rescued by a session cookie sent along with it.
    if (!authorization.empty()) {
        if (!authorization.starts_with("Bearer ")) return std::nullopt;
        std::string name;
        // Seven characters are "Bearer " with its blank. The remote address goes along because
        // wrong attempts are limited per address.
        const auto tried = _auth.TryToken(request.remote_addr, std::string_view(authorization).substr(7), name);
        // Set before the early return, so guarded can answer 429 instead of 401. The other paths
        // leave the flag alone, so the caller must start it at false.
        limited = tried == ConsoleAuth::SignIn::limited;
        if (tried != ConsoleAuth::SignIn::ok) return std::nullopt;
        // A token caller has no session, hence the empty session id and CSRF token; its script
        // flag is what lets guarded skip the form check.
        return Caller{true, "", "", name};
    }
    const std::string id = cookie(request, cookieName);
    if (id.empty()) return std::nullopt;
    const auto session = _auth.SessionOf(id);
    if (!session) return std::nullopt;
    return Caller{false, session->id, session->csrf, session->operatorName};
}

httplib::Server::Handler AdminConsole::guarded(bool changesState, Handler handler) {
    // Runs the steps in a fixed order: identify the caller, check the CSRF token for changes, then
    // call the handler. A handler can therefore count on a known caller, and a refused request
    // never reaches it. The handler is captured by copy because the route outlives this call.
    return [this, changesState, handler](const httplib::Request& request, httplib::Response& response) {
        bool limited = false;
        const auto caller = callerOf(request, limited);
        if (!caller) {
            if (limited) {
                JsonLog::Write("sign_in_limited", {{"address", request.remote_addr}});
                jsonAnswer(response, 429, {{"error", "too many wrong tokens from this address; wait a minute"}});
            } else if (request.has_header("Authorization"))
                jsonAnswer(response, 401, {{"error", "a valid token is needed"}});
            else
                html(response, 401, ConsolePages::SignIn("Sign in with the operator token."));
            return;
        }
        // Only cookie callers need the check: a browser attaches the cookie by itself, even to a
        // form another page submits, whereas a bearer token has to be put on the request
        // deliberately. A route that changes state must therefore be registered with changesState
        // true, or its forms go unchecked.
        if (changesState && !caller->script &&
            !ConsoleAuth::SameSecret(field(request, "csrf"), caller->csrf)) {
            html(response, 403,
                 ConsolePages::Message(caller->csrf, "Refused",
                                       "The form's CSRF token is missing or wrong; reload the page."));
            return;
        }
        try {
            handler(request, response, *caller);
        } catch (const std::exception& failure) {
            // Every std::exception from a handler ends up in the log and a 500 answer, but only an
            // SqlError adds to the database error count.
            if (dynamic_cast<const SqlError*>(&failure)) _metrics.CountDatabaseError();
            JsonLog::Write("console_error", {{"path", request.path}, {"error", failure.what()}});
            html(response, 500,
                 ConsolePages::Message(caller->csrf, "Error", "The database did not answer; try again."));
        }
    };
}

void AdminConsole::routes() {
    _server.set_payload_max_length(maxBodyBytes);
    // Applied to every response of this server, so single handlers need not repeat them. No-store
    // matters because pages show personal data that should not stay in a browser or proxy cache.
    _server.set_default_headers({{"Content-Security-Policy", contentSecurityPolicy},
                                 {"X-Content-Type-Options", "nosniff"},
                                 {"X-Frame-Options", "DENY"},
                                 {"Referrer-Policy", "no-referrer"},
                                 {"Cache-Control", "no-store"}});
    // Sees refused requests as well as served ones. The path is logged without its query, which
    // keeps device ids, notes and filters typed into a URL out of the log.
    _server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const double ms = LimitedHttpServer::MillisecondsSinceRequestStart();
        _metrics.CountRequest(ServerMetrics::Port::console, request.path, response.status, ms);
        JsonLog::Write("request", {{"port", "console"},
                                   {"method", request.method},
                                   {"path", request.path},
                                   {"status", response.status},
                                   {"ms", ms}});
    });
    // The stylesheet, the script and both /login routes are registered without guarded, since the
    // sign-in page has to load and post before any session exists.
    _server.Get("/console.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(ConsolePages::Stylesheet(), "text/css");
    });
    _server.Get("/console.js", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(ConsolePages::Script(), "text/javascript");
    });
    _server.Get("/login", [](const httplib::Request&, httplib::Response& response) {
        html(response, 200, ConsolePages::SignIn(""));
    });
    _server.Post("/login", [this](const httplib::Request& request, httplib::Response& response) {
        ConsoleAuth::Session session;
        // The session is used only after ok; both other results answer and return inside the
        // switch.
        switch (_auth.TrySignIn(request.remote_addr, field(request, "token"), session)) {
            case ConsoleAuth::SignIn::limited:
                JsonLog::Write("sign_in_limited", {{"address", request.remote_addr}});
                html(response, 429, ConsolePages::SignIn("Too many sign-in attempts; wait a minute."));
                return;
            case ConsoleAuth::SignIn::wrong:
                JsonLog::Write("sign_in_refused", {{"address", request.remote_addr}});
                html(response, 401, ConsolePages::SignIn("That is not the operator token."));
                return;
            case ConsoleAuth::SignIn::ok:
                break;
        }
        // The cookie's Max-Age comes from the same constant as the session lifetime, so changing
        // that constant changes both.
        const long long maxAge =
            std::chrono::duration_cast<std::chrono::seconds>(ConsoleAuth::sessionLifetime).count();
        // HttpOnly hides the id from page scripts, and SameSite=Strict keeps it off requests that
        // start on other sites. Secure is added only behind https, because over plain http a
        // browser may refuse to keep or return such a cookie and the sign-in would not hold.
        response.set_header("Set-Cookie",
                            std::string(cookieName) + "=" + session.id +
                                "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge) +
                                (overHttps(request) ? "; Secure" : ""));
        JsonLog::Write("signed_in", {{"address", request.remote_addr}, {"operator", session.operatorName}});
        redirect(response, "/");
    });
    _server.Post("/logout", guarded(true, [this](const httplib::Request&, httplib::Response& response,
                                                 const Caller& caller) {
                     _auth.End(caller.sessionId);
                     // Name and Path must match the cookie set at sign-in, or the browser keeps
                     // the old one; Max-Age=0 makes it drop the cookie at once.
                     response.set_header("Set-Cookie", std::string(cookieName) +
                                                           "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
                     redirect(response, "/login");
                 }));
    _server.Get(
        "/", guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { listRequests(rq, rs, c); }));
    // Same handler as "/", but listRequests checks for this path and answers JSON even to a
    // browser session.
    _server.Get("/api/requests", guarded(false, [this](const auto& rq, auto& rs, const Caller& c) {
                    listRequests(rq, rs, c);
                }));
    // The pattern admits only letters, digits, '_' and '-', which lets decideRequest place the id
    // in a redirect path without encoding it. Widening the pattern would mean encoding it there.
    _server.Get(
        R"(/requests/([A-Za-z0-9_-]+))",
        guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { showRequest(rq, rs, c); }));
    _server.Post(
        R"(/requests/([A-Za-z0-9_-]+)/approve)",
        guarded(true, [this](const auto& rq, auto& rs, const Caller& c) { decideRequest(rq, rs, c, true); }));
    _server.Post(R"(/requests/([A-Za-z0-9_-]+)/reject)",
                 guarded(true, [this](const auto& rq, auto& rs, const Caller& c) {
                     decideRequest(rq, rs, c, false);
                 }));
    _server.Get("/config",
                guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { showConfig(rq, rs, c); }));
    _server.Post("/config", guarded(true, [this](const auto& rq, auto& rs, const Caller& c) {
                     changeConfig(rq, rs, c, false);
                 }));
    // Registered as a change although the served configuration stays as it is, so a browser form
    // needs its CSRF token here too.
    _server.Post("/config/candidate", guarded(true, [this](const auto& rq, auto& rs, const Caller& c) {
                     projectCandidate(rq, rs, c);
                 }));
    // Exactly 64 lower-case hex digits. projectCandidate redirects here with the result of
    // DigestOf, so a different digest format would need a new pattern.
    _server.Get(
        R"(/config/candidate/([0-9a-f]{64}))",
        guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { showCandidate(rq, rs, c); }));
    _server.Post("/config/rollback", guarded(true, [this](const auto& rq, auto& rs, const Caller& c) {
                     changeConfig(rq, rs, c, true);
                 }));
    _server.Get("/summary", guarded(false, [this](const auto& rq, auto& rs, const Caller& c) {
                    showSummary(rq, rs, c);
                }));
    // Both paths share one handler, which picks the format from the path's ending.
    for (const char* path : {"/export/requests.csv", "/export/requests.json"})
        _server.Get(path, guarded(false, [this](const auto& rq, auto& rs, const Caller& c) {
                        exportRequests(rq, rs, c);
                    }));
    _server.Get("/device",
                guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { showDevice(rq, rs, c); }));
    _server.Get("/audit",
                guarded(false, [this](const auto& rq, auto& rs, const Caller& c) { showAudit(rq, rs, c); }));
    // The metrics token, or any operator's token or session.
    const auto operatorScrape = guarded(false, [this](const auto&, auto& rs, const Caller&) { scrape(rs); });
    _server.Get("/metrics", [this, operatorScrape](const httplib::Request& request, httplib::Response& response) {
        const std::string authorization = request.get_header_value("Authorization");
        // The test for an empty token comes first: with no metrics token set, a bare "Bearer "
        // would otherwise be compared with an empty text and match.
        if (!_metricsToken.empty() && authorization.starts_with("Bearer ") &&
            ConsoleAuth::SameSecret(std::string_view(authorization).substr(7), _metricsToken)) {
            scrape(response);
            return;
        }
        // Whatever did not match the metrics token is judged like any other console request, so a
        // wrong token here counts as a sign-in attempt from that address.
        operatorScrape(request, response);
    });
}

void AdminConsole::scrape(httplib::Response& response) {
    // Stays empty when the query fails, which lets Exposition tell unknown from an empty list of
    // pending totals.
    std::optional<std::vector<ReviewStore::PendingTotal>> pending;
    try {
        pending = _reviews.PendingByCurrency();
    } catch (const SqlError& failure) {
        // The counters are still worth reading; the pending figures are left out rather than shown as zero.
        _metrics.CountDatabaseError();
        JsonLog::Write("console_error", {{"path", "/metrics"}, {"error", failure.what()}});
    }
    response.set_content(_metrics.Exposition(pending, nowSeconds()), ServerMetrics::contentType);
}

std::optional<ReviewStore::Filter> AdminConsole::filterOf(const httplib::Request& request,
                                                         httplib::Response& response, const Caller& caller) {
    ReviewStore::Filter filter;
    // An absent state keeps the filter's default, whereas "state=" sets it to empty and asks for
    // every state. That difference is why has_param is tested instead of reading the value
    // straight away.
    if (request.has_param("state")) filter.state = request.get_param_value("state");
    // A misspelt state would otherwise list the pending requests as if they were what was asked for.
    if (!filter.state.empty() && !ReviewStore::IsState(filter.state)) {
        // The answer is already written at this point, so a caller that gets nullopt must return
        // without touching the response.
        refuse(response, caller, unknownStateRefusal);
        return std::nullopt;
    }
    filter.currency = request.get_param_value("currency");
    // Text that is not a number and negative ages both become 0, which asks for no minimum age.
    filter.minAgeHours =
        std::max(0.0, QivNS::ParseDecimal(request.get_param_value("min_age_hours")).value_or(0));
    filter.newestFirst = request.get_param_value("sort") == "newest";
    // Unreadable text gives the default size, "0" or a negative number gives 1, and anything above
    // maxPageSize is cut to it. listRequests relies on the limit being at least 1.
    filter.limit = std::clamp<long long>(QivNS::ParseInteger(request.get_param_value("limit")).value_or(defaultPageSize),
                                         1, maxPageSize);
    filter.cursor = request.get_param_value("cursor");
    return filter;
}

std::vector<ConsolePages::Listed> AdminConsole::checked(std::vector<ReviewStore::Review> reviews) {
    // The document is parsed once for the whole list, and every claim is checked against the
    // configuration served now, not the one in force when the request was made. If it cannot be
    // parsed, an empty configuration takes its place and the page still loads.
    const auto config = QivNS::QivConfig::Parse(_configs.Current().document).value_or(QivNS::QivConfig{});
    std::vector<ConsolePages::Listed> rows;
    for (auto& review : reviews) {
        // Must run before the review is moved into the row on the next statement, since it reads
        // the review's currency, amount and achievement.
        const ClaimCheck check =
            ClaimCheck::Of(config, review.currency, review.amount, review.achievement, _awardsPerDay);
        rows.push_back({std::move(review), check});
    }
    return rows;
}

ConsolePages::Clock AdminConsole::clock() const {
    return {nowSeconds(), _reviews.ExpireAfterSeconds()};
}

void AdminConsole::exportRequests(const httplib::Request& request, httplib::Response& response,
                                  const Caller& caller) {
    const auto asked = filterOf(request, response, caller);
    if (!asked) return;
    ReviewStore::Filter filter = *asked;
    // An export is not paged: page size and cursor from the query are dropped, so only state,
    // currency, age and sort order shape it. This has to follow filterOf, whose clamp never yields
    // 0.
    filter.limit = 0;
    filter.cursor.clear();
    const auto rows = checked(_reviews.List(filter));
    const bool csv = request.path.ends_with(".csv");
    response.set_header("Content-Disposition",
                        std::string("attachment; filename=\"requests.") + (csv ? "csv" : "json") + "\"");
    if (csv) {
        response.set_content(RequestExport::Csv(rows), "text/csv; charset=utf-8");
        return;
    }
    json list = json::array();
    // One clock reading serves all rows, so requests in the same answer are judged at the same
    // moment.
    const auto now = clock();
    for (const auto& row : rows) list.push_back(RequestExport::Json(row.review, row.check, now));
    jsonAnswer(response, 200, {{"requests", std::move(list)}, {"total", rows.size()}});
}

void AdminConsole::showDevice(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
    const std::string deviceId = request.get_param_value("id");
    const auto rows = checked(_reviews.OfDeviceAndPayout(deviceId, maxPageSize));
    ConsolePages::Totals totals;
    for (const auto& [r, check] : rows) {
        // The lookup also returns requests tied to this device by payout only. They stay in the
        // list shown to the operator but must not count towards this device's totals.
        if (r.deviceId != deviceId) continue;
        totals.requested += r.itemValue;
        if (r.state == "approved") totals.approved += r.itemValue;
        // An approved request without a payout reference counts as approved but not as paid. For
        // own requests of 5 approved with a reference, 3 pending and 2 rejected, the totals are
        // requested 10, approved 5, paid 5 and refunded 2; the pending 3 appear in requested
        // alone.
        if (r.state == "approved" && !r.payoutRef.empty()) totals.paid += r.itemValue;
        if (r.state == "rejected" || r.state == "expired" || r.state == "withdrawn") totals.refunded += r.itemValue;
    }
    const auto now = clock();
    if (caller.script) {
        json list = json::array();
        for (const auto& row : rows) list.push_back(RequestExport::Json(row.review, row.check, now));
        jsonAnswer(response, 200,
                   {{"deviceId", deviceId},
                    {"totals",
                     {{"requested", totals.requested},
                      {"approved", totals.approved},
                      {"paid", totals.paid},
                      {"refunded", totals.refunded}}},
                    {"requests", std::move(list)}});
        return;
    }
    html(response, 200, ConsolePages::Device(caller.csrf, deviceId, rows, totals, now));
}

void AdminConsole::showAudit(const httplib::Request&, httplib::Response& response, const Caller& caller) {
    const auto entries = _audit.Newest(auditEntries);
    if (caller.script) {
        json list = json::array();
        for (const auto& entry : entries)
            list.push_back({{"atMs", entry.atMs},
                            {"operator", entry.operatorName},
                            {"action", entry.action},
                            {"subject", entry.subject},
                            {"detail", entry.detail}});
        jsonAnswer(response, 200, {{"entries", std::move(list)}});
        return;
    }
    html(response, 200, ConsolePages::Audit(caller.csrf, entries));
}

void AdminConsole::listRequests(const httplib::Request& request, httplib::Response& response,
                                const Caller& caller) {
    const auto asked = filterOf(request, response, caller);
    if (!asked) return;
    const ReviewStore::Filter& filter = *asked;
    // One more than the page, to know whether another page follows.
    ReviewStore::Filter ahead = filter;
    // Only the copy is enlarged; the original filter still supplies the count, the page size
    // reported to scripts and the values shown on the page.
    ++ahead.limit;
    auto reviews = _reviews.List(ahead);
    // With a limit of 50 the query asks for 51. If 51 come back, the last is dropped and the
    // cursor is made from the 50th, so the next page begins with the dropped one; 50 or fewer mean
    // this is the last page.
    const bool more = static_cast<long long>(reviews.size()) > filter.limit;
    if (more) reviews.pop_back();
    const auto rows = checked(std::move(reviews));
    // more implies at least one remaining row, because the limit is never below 1; without that
    // rows.back() would be undefined. The total comes from a separate count, as the fetched rows
    // cover one page only.
    const ConsolePages::Page page{_reviews.CountMatching(filter),
                                  more ? ReviewStore::CursorOf(rows.back().review) : ""};
    const auto now = clock();
    if (caller.script || request.path == "/api/requests") {
        json list = json::array();
        for (const auto& row : rows) list.push_back(RequestExport::Json(row.review, row.check, now));
        // nextCursor is null on the last page, so a script can loop until it sees null.
        jsonAnswer(response, 200,
                   {{"requests", std::move(list)},
                    {"total", page.total},
                    {"pageSize", filter.limit},
                    {"nextCursor", page.nextCursor.empty() ? json(nullptr) : json(page.nextCursor)}});
        return;
    }
    // Parsed here for the currency names offered on the page; the JSON answer above does without
    // them.
    const auto config = QivNS::QivConfig::Parse(_configs.Current().document).value_or(QivNS::QivConfig{});
    html(response, 200, ConsolePages::Requests(caller.csrf, filter, config.GetAllCurrency(), rows, now, page));
}

void AdminConsole::showRequest(const httplib::Request& request, httplib::Response& response,
                               const Caller& caller) {
    const std::string id = request.matches[1];
    const auto review = _reviews.Find(id);
    if (!review) {
        if (caller.script)
            jsonAnswer(response, 404, {{"error", "no such request"}});
        else
            html(response, 404,
                 ConsolePages::Message(caller.csrf, "Not found", "There is no request " + id + "."));
        return;
    }
    // The claim is checked against the configuration served now, as in the list, so both views
    // agree on the same request.
    const auto config = QivNS::QivConfig::Parse(_configs.Current().document).value_or(QivNS::QivConfig{});
    const ClaimCheck check =
        ClaimCheck::Of(config, review->currency, review->amount, review->achievement, _awardsPerDay);
    const auto now = clock();
    if (caller.script) {
        json answer = RequestExport::Json(*review, check, now);
        json steps = json::array();
        // The steps are added to the same object the list and the exports use, so a script meets
        // one request format everywhere.
        for (const auto& step : _reviews.StepsOf(id))
            steps.push_back({{"step", step.step}, {"detail", step.detail}, {"at", step.at}, {"operator", step.operatorName}});
        answer["steps"] = std::move(steps);
        jsonAnswer(response, 200, answer);
        return;
    }
    const std::string done = request.get_param_value("done");
    // The keys must equal the outcome names decideRequest puts into "?done=". A value not listed
    // here shows no notice, so text from the URL never reaches the page through it; "expired" is
    // handled apart because its notice contains a date.
    static const std::map<std::string, std::string> notices = {
        {"approved", "Approved."},
        {"rejected", "Rejected; the game gives the value back."},
        {"unchanged", "This request was already decided; nothing changed."}};
    const auto it = notices.find(done);
    html(response, 200,
         ConsolePages::Request(caller.csrf, {*review, check}, _reviews.StepsOf(id),
                               done == "expired" ? expiredNotice(*review) : it == notices.end() ? "" : it->second,
                               now));
}

std::string AdminConsole::expiredNotice(const ReviewStore::Review& review) {
    return "Not paid: this request expired on " + ConsolePages::UtcText(review.decidedAt) +
           " UTC and will be refunded to the player at their next start.";
}

void AdminConsole::decideRequest(const httplib::Request& request, httplib::Response& response,
                                 const Caller& caller, bool approve) {
    const std::string id = request.matches[1];
    const std::string detail = field(request, approve ? "payout_ref" : "reason");
    // The limit of 500 counts bytes, not characters, so text with accents reaches it sooner. All
    // checks come before the store is called, and a refused form leaves the request undecided.
    const char* refusal = detail.empty() || detail.size() > 500
                              ? (approve ? "an approval needs the payout reference" : "a rejection needs a reason")
                          : !isUtf8(detail) ? (approve ? "the payout reference is not valid UTF-8 text"
                                                       : "the reason is not valid UTF-8 text")
                                            : nullptr;
    if (refusal) {
        refuse(response, caller, refusal);
        return;
    }
    const auto outcome =
        approve ? _reviews.Approve(id, detail, caller.operatorName) : _reviews.Reject(id, detail, caller.operatorName);
    // Only a decision that took effect is counted; a second click on the same request comes back
    // as unchanged and leaves the metric alone.
    if (outcome == ReviewStore::Outcome::changed)
        _metrics.CountDecision(approve ? ServerMetrics::Decision::approved : ServerMetrics::Decision::rejected);
    // This name goes into the log, the script's answer and the "done" parameter of the redirect,
    // where showRequest looks it up; renaming one here means changing its notice too.
    const char* name = outcome == ReviewStore::Outcome::changed     ? (approve ? "approved" : "rejected")
                       : outcome == ReviewStore::Outcome::unchanged ? "unchanged"
                       : outcome == ReviewStore::Outcome::expired   ? "expired"
                                                                    : "unknown";
    // The outcome is logged, but the payout reference or reason is not; that text is passed to the
    // review store only.
    JsonLog::Write("review", {{"reviewId", id},
                              {"outcome", name},
                              {"operator", caller.operatorName},
                              {"by", caller.script ? "script" : "browser"}});
    if (caller.script) {
        // Unchanged and expired both answer 409: the request exists but could not take this
        // decision. The outcome field tells a script which of the two it was.
        const int status = outcome == ReviewStore::Outcome::changed ? 200
                           : outcome == ReviewStore::Outcome::unknown ? 404
                                                                      : 409;
        json answer = {{"outcome", name}};
        if (outcome == ReviewStore::Outcome::expired)
            if (const auto review = _reviews.Find(id)) answer["message"] = expiredNotice(*review);
        jsonAnswer(response, status, answer);
        return;
    }
    // The three other outcomes all redirect to the request's page, so a browser learns of an
    // unchanged or expired request from the notice there, not from the status code.
    if (outcome == ReviewStore::Outcome::unknown)
        html(response, 404,
             ConsolePages::Message(caller.csrf, "Not found", "There is no request " + id + "."));
    else
        redirect(response, "/requests/" + id + "?done=" + name);
}

void AdminConsole::refuse(httplib::Response& response, const Caller& caller, const std::string& why) {
    if (caller.script)
        jsonAnswer(response, 400, {{"error", why}});
    else
        html(response, 400, ConsolePages::Message(caller.csrf, "Refused", why));
}

void AdminConsole::showConfig(const httplib::Request& request, httplib::Response& response,
                              const Caller& caller) {
    const auto served = _configs.Current();
    if (caller.script) {
        jsonAnswer(response, 200,
                   {{"version", served.version},
                    {"document", served.document},
                    {"digest", ConfigProjections::DigestOf(served.document)},
                    {"projection", projectionJson(_projections.For(served.document))}});
        return;
    }
    // Filled by the redirect that follows an accepted change, with the version number changeConfig
    // got back.
    const std::string done = request.get_param_value("done");
    html(response, 200,
         ConsolePages::Config(caller.csrf, served, _configs.History(50),
                              done.empty() ? "" : "Now serving version " + done + ".",
                              projectionOf(served, nullptr)));
}

std::string AdminConsole::projectionOf(const ConfigHistory::Served& served, const std::string* candidate,
                                       bool* running) {
    // For hands back whatever stage the projection has reached, so neither page waits here for a
    // finished one.
    const auto servedProjection = _projections.For(served.document);
    const auto candidateProjection = candidate ? std::optional(_projections.For(*candidate)) : std::nullopt;
    // An optional result: callers that do not need to know pass nothing. It is true as long as
    // either of the two projections is still running.
    if (running)
        *running = ConsolePages::Running(servedProjection) ||
                   (candidateProjection && ConsolePages::Running(*candidateProjection));
    // The candidate is passed as a pointer into the local optional, good only for this call; null
    // means the served version is shown alone.
    return ConsolePages::Projection(_projections.settings(), served.version, servedProjection,
                                    candidateProjection ? &*candidateProjection : nullptr);
}

void AdminConsole::projectCandidate(const httplib::Request& request, httplib::Response& response,
                                    const Caller& caller) {
    const std::string note = field(request, "note");
    const std::string document = documentOf(request);
    if (!isUtf8(note)) {
        refuse(response, caller, "the note is not valid UTF-8 text");
        return;
    }
    // Checked before any projection is asked for, so a document the game cannot read takes none of
    // the limited places for candidates.
    if (!QivNS::QivConfig::Parse(document)) {
        const std::string why = "the game could not read this document; nothing changed";
        if (caller.script)
            jsonAnswer(response, 400, {{"error", why}});
        else
            html(response, 400, ConsolePages::ConfigRefused(caller.csrf, why));
        return;
    }
    // The served version first: the candidate's page compares with it.
    _projections.For(_configs.Current().document);
    // Both answers identify the document by its digest: a script gets it together with the
    // projection's present state, a browser is sent to the page under that digest.
    const auto projection = _projections.For(document);
    const std::string digest = ConfigProjections::DigestOf(document);
    if (caller.script) {
        jsonAnswer(response, 200, {{"digest", digest}, {"projection", projectionJson(projection)}});
        return;
    }
    // Redirecting to an address made from the digest lets the page be reloaded without sending the
    // document again. The note is not kept with the candidate, so it travels in the query and has
    // to be URL-encoded.
    redirect(response,
             "/config/candidate/" + digest + (note.empty() ? "" : "?note=" + ConsolePages::UrlEncode(note)));
}

void AdminConsole::showCandidate(const httplib::Request& request, httplib::Response& response,
                                 const Caller& caller) {
    const std::string digest = request.matches[1];
    // Only a limited number of candidates is kept, so an address that worked earlier can come back
    // empty and the operator has to send the document again.
    const auto held = _projections.Find(digest);
    if (!held) {
        const std::string why = "This candidate is no longer kept (the console keeps the last " +
                                std::to_string(ConfigProjections::kept) +
                                "); send it again from the configuration page.";
        if (caller.script)
            jsonAnswer(response, 404, {{"error", why}});
        else
            html(response, 404, ConsolePages::Message(caller.csrf, "Not found", why));
        return;
    }
    const auto served = _configs.Current();
    // Scripts get the served version's projection alongside, so they can compare both without a
    // second request.
    if (caller.script) {
        jsonAnswer(response, 200,
                   {{"digest", digest},
                    {"projection", projectionJson(held->projection)},
                    {"served",
                     {{"version", served.version},
                      {"projection", projectionJson(_projections.For(served.document))}}}});
        return;
    }
    const std::string note = request.get_param_value("note");
    bool running = false;
    const std::string projection = projectionOf(served, &held->document, &running);
    // The note is checked again because it now comes from the URL, which can be edited. A bad one
    // is shown as empty instead of refusing a page that only displays.
    html(response, 200,
         ConsolePages::Candidate(caller.csrf, digest, held->document, isUtf8(note) ? note : "", projection,
                                 running));
}

void AdminConsole::changeConfig(const httplib::Request& request, httplib::Response& response,
                                const Caller& caller, bool rollback) {
    // Only an exact "1" confirms. Without it a change that needs confirmation comes back with its
    // differences, and the caller repeats the same request with confirm=1.
    const bool confirmed = field(request, "confirm") == "1";
    const std::string note = field(request, "note");
    if (!isUtf8(note)) {
        refuse(response, caller, "the note is not valid UTF-8 text");
        return;
    }
    const std::string document = documentOf(request);
    // Stays 0 for a replacement, and 0 is also what ConfirmConfig is then given.
    long long rollbackVersion = 0;
    ConfigHistory::Change change;
    if (rollback) {
        // A missing or unreadable version becomes 0 and is left for Rollback to judge. The note is
        // not passed on in this branch; it belongs to replacements only.
        rollbackVersion = QivNS::ParseInteger(field(request, "version")).value_or(0);
        change = _configs.Rollback(rollbackVersion, confirmed, caller.operatorName);
    } else {
        // An empty note gets a standard text, so the history entry still says where the change
        // came from.
        change = _configs.Replace(document, note.empty() ? "replaced in the console" : note, confirmed,
                                  caller.operatorName);
    }
    // Logged for every outcome, including refusals and changes still waiting for confirmation. The
    // differences are left out of the log.
    JsonLog::Write("config_change", {{"accepted", change.accepted},
                                     {"operator", caller.operatorName},
                                     {"version", change.version},
                                     {"needsConfirmation", change.needsConfirmation},
                                     {"error", change.error}});
    if (caller.script) {
        // 409 tells a script that the document was acceptable but needs confirm=1; 400 means that
        // repeating the same request will not help.
        const int status = change.accepted ? 200 : change.needsConfirmation ? 409 : 400;
        jsonAnswer(response, status,
                   {{"accepted", change.accepted},
                    {"version", change.version},
                    {"needsConfirmation", change.needsConfirmation},
                    {"differences", change.differences},
                    {"error", change.error}});
        return;
    }
    if (change.accepted) {
        redirect(response, "/config?done=" + std::to_string(change.version));
    } else if (change.needsConfirmation) {
        // The projection is shown as far as it has come; confirming never waits for it.
        const auto proposed = rollback ? _configs.Document(rollbackVersion) : std::optional(document);
        // For a rollback the proposed text is looked up by version, since the request does not
        // carry it. If there is none, only the served version's projection is shown.
        const std::string projection = projectionOf(_configs.Current(), proposed ? &*proposed : nullptr);
        // A browser gets 200 here, unlike the script's 409, because this page is the next step of
        // the change and not an error. Document, note and version are handed on to it.
        html(response, 200,
             ConsolePages::ConfirmConfig(caller.csrf, document, note, rollbackVersion, change.differences,
                                         projection));
    } else {
        html(response, 400, ConsolePages::ConfigRefused(caller.csrf, change.error));
    }
}

void AdminConsole::showSummary(const httplib::Request&, httplib::Response& response, const Caller& caller) {
    // Hours without any activity are missing from the result, so this is at most 24 rows and a
    // script must go by the hour field, not by position.
    const auto hours = _summary.PerHour(24);
    const auto paid = _summary.PaidPerCurrency();
    if (caller.script) {
        json perHour = json::array(), perCurrency = json::array();
        for (const auto& hour : hours)
            perHour.push_back({{"hour", hour.hour}, {"requests", hour.requests}, {"fetches", hour.fetches}});
        for (const auto& currency : paid)
            perCurrency.push_back({{"currency", currency.currency},
                                   {"value", currency.value},
                                   {"requests", currency.requests}});
        jsonAnswer(response, 200, {{"perHour", perHour}, {"paid", perCurrency}});
        return;
    }
    html(response, 200, ConsolePages::Summary(caller.csrf, hours, paid));
}

}  // namespace rewardserver
