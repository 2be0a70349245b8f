// The operator console on its own loopback port: pages for browsers, the same routes for scripts.
#pragma once

#include <httplib.h>

#include <string>

#include "rewardserver/ActivitySummary.h"
#include "rewardserver/AuditLog.h"
#include "rewardserver/ConfigHistory.h"
#include "rewardserver/ConfigProjections.h"
#include "rewardserver/ConsoleAuth.h"
#include "rewardserver/ConsolePages.h"
#include "rewardserver/LimitedHttpServer.h"
#include "rewardserver/ReviewStore.h"
#include "rewardserver/ServerMetrics.h"

namespace rewardserver {

class AdminConsole {
  public:
    static constexpr size_t maxBodyBytes = 1024 * 1024;  // a configuration document with room to spare
    static constexpr const char* cookieName = "brixel_console";
    static constexpr const char* contentSecurityPolicy =
        "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; form-action 'self'; "
        "frame-ancestors 'none'; base-uri 'none'";

    static constexpr long long defaultPageSize = 100;
    static constexpr long long maxPageSize = 1000;
    static constexpr long long auditEntries = 500;

    // Projections run brixel-economy as `projections` say, on a thread of the console's own. `metrics` are
    // the server's, served on /metrics to operators.
    AdminConsole(ReviewStore& reviews, ConfigHistory& configs, ActivitySummary& summary, AuditLog& audit,
                 ServerMetrics& metrics, ConsoleAuth::Operators operators, long long awardsPerDay,
                 ProjectionSettings projections);
    // A token that may read /metrics and nothing else, for a monitor that is no operator.
    void AllowMetricsToken(std::string token) { _metricsToken = std::move(token); }

    // Before Listen: the bound per client address, and the proxy whose forwarded client addresses are believed.
    void LimitClients(LimitedHttpServer::Clients clients) { _server.SetClients(std::move(clients)); }
    // Binds 127.0.0.1 only; returns the port, or -1.
    int Bind(int port);
    bool Listen();
    void Stop();

  private:
    struct Caller {
        bool script = false;  // Bearer token: no cookie, so no cross-site request can carry it
        std::string sessionId;
        std::string csrf;
        std::string operatorName;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&, const Caller&)>;

    void routes();
    // `limited`: a Bearer token from an address over the sign-in limit, refused whatever the token.
    std::optional<Caller> callerOf(const httplib::Request& request, bool& limited);
    // Wraps a route: 401 without a valid token or session, 429 for a Bearer token over the sign-in limit, 403
    // for a browser's state change without its CSRF token.
    httplib::Server::Handler guarded(bool changesState, Handler handler);

    void listRequests(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void showRequest(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void decideRequest(const httplib::Request& request, httplib::Response& response, const Caller& caller,
                       bool approve);
    void showConfig(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void changeConfig(const httplib::Request& request, httplib::Response& response, const Caller& caller,
                      bool rollback);
    // Checks a candidate document and queues its projection; the candidate's page shows it beside the served
    // one.
    void projectCandidate(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void showCandidate(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    // The projection fragment of a page: the served version's, and beside it the candidate's when there is
    // one.
    std::string projectionOf(const ConfigHistory::Served& served, const std::string* candidate,
                             bool* running = nullptr);
    void showSummary(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void exportRequests(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void showDevice(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void showAudit(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void scrape(httplib::Response& response);

    // nullopt after answering 400 for a state that is none of the request states.
    static std::optional<ReviewStore::Filter> filterOf(const httplib::Request& request, httplib::Response& response,
                                                       const Caller& caller);
    // Each with the claim check against the served configuration.
    std::vector<ConsolePages::Listed> checked(std::vector<ReviewStore::Review> reviews);
    ConsolePages::Clock clock() const;
    static std::string expiredNotice(const ReviewStore::Review& review);
    // 400 with `why`, as JSON for scripts.
    static void refuse(httplib::Response& response, const Caller& caller, const std::string& why);

    ReviewStore& _reviews;
    ConfigHistory& _configs;
    ActivitySummary& _summary;
    AuditLog& _audit;
    ServerMetrics& _metrics;
    std::string _metricsToken;
    ConsoleAuth _auth;
    long long _awardsPerDay;
    ConfigProjections _projections;
    LimitedHttpServer _server{
        LimitedHttpServer::Limits{8, 16, std::chrono::milliseconds(10000), std::chrono::milliseconds(5000)}};
};

}  // namespace rewardserver
