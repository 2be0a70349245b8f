// An HTTP server that no peer can starve: bounded workers and waiting connections, a bound per client address,
// a deadline for each request, and bodies that never grow past their cap, however they are sent.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

namespace rewardserver {

// Connections (behind the proxy: requests) of each client address, waiting or taken up.
class ClientSlots {
public:
    bool Take(const std::string& address, size_t most);
    void Give(const std::string& address);

private:
    std::mutex _mutex;
    std::unordered_map<std::string, size_t> _held;
};

class LimitedHttpServer : public httplib::Server {
public:
    struct Limits {
        size_t workers = 48;  // connections served at once
        size_t waiting = 64;  // accepted connections queued for a worker; more are answered 503 at once
        std::chrono::milliseconds requestDeadline{5000};  // the whole request must arrive within this
        std::chrono::milliseconds writeTimeout{5000};     // each write of the answer
        // Bodies must declare their length and come uncompressed: anything else is refused (411, 415) before
        // a byte of it is read. Otherwise chunked and compressed bodies are read, their decompressed bytes
        // counted against the cap.
        bool lengthOnly = false;
    };

    struct Clients {
        size_t perAddress = 8;  // connections of one client address at once; more are answered 503 at once
        // The peer whose connections name their client in X-Forwarded-For (its last entry); "" trusts none.
        std::string trustedProxy;
    };

    explicit LimitedHttpServer(Limits limits);

    // Before Listen. A request's remote_addr is the client's address: the forwarded one behind the proxy.
    void SetClients(Clients clients) { _clients = std::move(clients); }
    // Before Listen: called on the accepting thread for each connection answered 503 before its request was
    // read.
    void OnRefusedUnread(std::function<void()> count) { _refusedUnread = std::move(count); }

    // After a bind: lets the kernel queue as many connections as it allows, so a burst of peers is accepted
    // (and answered 503 when over the bound) instead of waiting in SYN retries behind the library's backlog of 5.
    void WidenBacklog();

    // Time since the current worker took up its connection; for the request log line.
    static double MillisecondsSinceRequestStart();

    // Hides the library's Post, which keeps a chunked or compressed body whole in memory: this one reads the body
    // through set_payload_max_length's cap (413 beyond it) before `handler` sees the request.
    LimitedHttpServer& Post(const std::string& pattern, Handler handler);
    // Both hooks are this server's own: they refuse a request (bound per client, body framing) before its body.
    Server& set_pre_routing_handler(HandlerWithResponse) = delete;
    Server& set_expect_100_continue_handler(Expect100ContinueHandler) = delete;

private:
    // Replaces the library's per-connection loop: one request per connection, read against the deadline.
    bool process_and_close_socket(socket_t sock) override;
    // Run once the headers are in, before any of the body is read: 0, or the status refusing the request. Names
    // the forwarded client of a proxy's request and takes its slot.
    int refusalOf(const httplib::Request& request);
    int bodyRefusalOf(const httplib::Request& request) const;
    // Fills the body (or the multipart files) of `request` through the cap; false with the status set otherwise.
    bool readBody(httplib::Request& request, httplib::Response& response,
                  const httplib::ContentReader& reader) const;

    Limits _limits;
    Clients _clients;
    ClientSlots _slots;
    std::function<void()> _refusedUnread;
    std::vector<std::regex> _bodyRoutes;  // the patterns given to Post, whose bodies are read through the cap
};

}  // namespace rewardserver
