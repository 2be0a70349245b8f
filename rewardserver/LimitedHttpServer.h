// An HTTP server that no peer can starve: bounded workers and waiting connections, and a deadline for each request.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace rewardserver {

class LimitedHttpServer : public httplib::Server {
public:
    struct Limits {
        size_t workers = 48;  // connections served at once
        size_t waiting = 64;  // accepted connections queued for a worker; more are answered 503 at once
        std::chrono::milliseconds requestDeadline{5000};  // the whole request must arrive within this
        std::chrono::milliseconds writeTimeout{5000};     // each write of the answer
    };

    explicit LimitedHttpServer(Limits limits);

    // After a bind: lets the kernel queue as many connections as it allows, so a burst of peers is accepted
    // (and answered 503 when over the bound) instead of waiting in SYN retries behind the library's backlog of 5.
    void WidenBacklog();

    // Time since the current worker took up its connection; for the request log line.
    static double MillisecondsSinceRequestStart();

private:
    // Replaces the library's per-connection loop: one request per connection, read against the deadline.
    bool process_and_close_socket(socket_t sock) override;

    Limits _limits;
};

}  // namespace rewardserver
