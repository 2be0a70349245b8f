// A deadline per request, a bounded queue, a bound per client and bodies read through a cap, where the library
// only times out each read and keeps whatever body arrives.
#include "rewardserver/LimitedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rewardserver {
namespace {

using Clock = std::chrono::steady_clock;

// The request line and headers may take this much beside the body; a peer that sends more is cut off.
constexpr size_t headerAllowance = 64 * 1024;

// The request a worker serves: its start, and the slot of a forwarded client, given back when it ends.
struct Current {
    Clock::time_point start;
    bool screened = false;
    std::string forwardedSlot;
};
thread_local Current current;
// Set while the accepting thread asks the library's task for the socket it carries, and that socket.
thread_local bool peeking = false;
thread_local int peeked = -1;

void closeSocket(int sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// On the accepting thread: never waits for the peer.
void answerBusy(int sock) {
    static constexpr char busy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    [[maybe_unused]] const ssize_t sent = ::send(sock, busy, sizeof busy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    closeSocket(sock);
}

std::string addressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

std::string peerOf(int sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int port = 0;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    return addressText(address, port);
}

class BoundedQueue : public httplib::TaskQueue {
public:
  BoundedQueue(size_t workers, size_t waiting, ClientSlots& slots, size_t perAddress,
               std::string trustedProxy, std::function<void()> refused)
      : _maxWaiting(waiting),
        _slots(slots),
        _perAddress(perAddress),
        _trustedProxy(std::move(trustedProxy)),
        _refused(std::move(refused)) {
      for (size_t i = 0; i < workers; ++i) _threads.emplace_back([this] { work(); });
  }

    // Runs on the accepting thread and returns at once; a connection over a bound is answered 503 and closed.
    void enqueue(std::function<void()> fn) override {
        // The library's task only serves its socket: asked while peeking, it hands the socket over instead.
        peeking = true;
        fn();
        peeking = false;
        const int sock = peeked;
        // The proxy's connections carry many clients: each is counted by its forwarded address once its
        // headers are in.
        const std::string address = peerOf(sock);
        const bool counted = address.empty() || address != _trustedProxy;
        if (counted && !_slots.Take(address, _perAddress)) {
            refuse(sock);
            return;
        }
        {
            std::lock_guard lock(_mutex);
            if (_jobs.size() < _maxWaiting) {
                _jobs.push_back([this, fn = std::move(fn), address, counted] {
                    fn();
                    if (counted) _slots.Give(address);
                });
                _wake.notify_one();
                return;
            }
        }
        if (counted) _slots.Give(address);
        refuse(sock);
    }

    void shutdown() override {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& thread : _threads) thread.join();
    }

private:
  void refuse(int sock) {
      answerBusy(sock);
      if (_refused) _refused();
  }

    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                if (_jobs.empty()) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            job();
        }
    }

    size_t _maxWaiting;
    ClientSlots& _slots;
    size_t _perAddress;
    std::string _trustedProxy;
    std::function<void()> _refused;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

// Reads stop at the request's deadline and after `readBudget` bytes (the library's line reader grows without
// bound on a line that never ends, and its chunked reader keeps every chunk); writes wait at most the write
// time-out each. The library reads headers a byte at a time: they come out of a buffer, filled with what the
// socket holds, so a request costs a few system calls rather than two a byte.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, Clock::time_point deadline, std::chrono::milliseconds writeTimeout, size_t readBudget)
        : _sock(sock), _deadline(deadline), _writeTimeout(writeTimeout), _readBudget(readBudget) {}

    bool is_readable() const override { return _next < _end || wait(POLLIN, remaining()); }
    bool is_writable() const override { return wait(POLLOUT, _writeTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (_next == _end) {
            if (size >= sizeof _buffer) return receive(ptr, size);  // a body's large reads need no copy
            const ssize_t got = receive(_buffer, sizeof _buffer);
            if (got <= 0) return got;
            _next = 0;
            _end = static_cast<size_t>(got);
        }
        const size_t taken = std::min(size, _end - _next);
        std::copy_n(_buffer + _next, taken, ptr);
        _next += taken;
        return static_cast<ssize_t>(taken);
    }
    // Waits only when the socket cannot take the bytes at once.
    ssize_t write(const char* ptr, size_t size) override {
        ssize_t sent = ::send(_sock, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!is_writable()) return -1;
            sent = ::send(_sock, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, port);
    }
    socket_t socket() const override { return _sock; }

private:
    // What the socket holds, at most `size` bytes, waiting for it only when there is nothing yet. Past the
    // budget an error, never an end: the library would take an end as a whole body without a length.
    ssize_t receive(char* into, size_t size) {
        size = std::min(size, _readBudget);
        if (size == 0) return -1;
        ssize_t got = ::recv(_sock, into, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait(POLLIN, remaining())) return -1;
            got = ::recv(_sock, into, size, MSG_DONTWAIT);
        }
        if (got > 0) _readBudget -= static_cast<size_t>(got);
        return got;
    }
    std::chrono::milliseconds remaining() const {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - Clock::now()));
    }
    bool wait(short events, std::chrono::milliseconds timeout) const {
        pollfd ready{_sock, events, 0};
        int result;
        do {
            result = ::poll(&ready, 1, static_cast<int>(timeout.count()));
        } while (result < 0 && errno == EINTR);
        return result > 0 && (ready.revents & (events | POLLHUP)) != 0;
    }

    int _sock;
    Clock::time_point _deadline;
    std::chrono::milliseconds _writeTimeout;
    size_t _readBudget;
    char _buffer[CPPHTTPLIB_RECV_BUFSIZ];
    size_t _next = 0, _end = 0;  // what of _buffer is still to be read
};

bool hasBodyMethod(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

bool isEncoded(const httplib::Request& request) {
    const std::string encoding = request.get_header_value("Content-Encoding");
    return !encoding.empty() && encoding != "identity";
}

void refuse(httplib::Response& response, int status) {
    static const std::map<int, const char*> reasons = {
        {411, "a body needs its Content-Length and no Transfer-Encoding"},
        {415, "compressed bodies are not accepted here"},
        {503, "too many connections from this address"}};
    response.status = status;
    const auto it = reasons.find(status);
    response.set_content(it == reasons.end() ? "" : it->second, "text/plain");
}

// The last entry of the last X-Forwarded-For header: the one the proxy itself added. "" when it is no address.
std::string forwardedClientOf(const httplib::Request& request) {
    const size_t count = request.get_header_value_count("X-Forwarded-For");
    if (count == 0) return "";
    const std::string list = request.get_header_value("X-Forwarded-For", count - 1);
    std::string last = list.substr(list.rfind(',') == std::string::npos ? 0 : list.rfind(',') + 1);
    std::erase_if(last, [](char c) { return c == ' ' || c == '\t'; });
    unsigned char bytes[sizeof(in6_addr)];
    if (inet_pton(AF_INET, last.c_str(), bytes) == 1 || inet_pton(AF_INET6, last.c_str(), bytes) == 1) return last;
    return "";
}

}  // namespace

bool ClientSlots::Take(const std::string& address, size_t most) {
    std::lock_guard lock(_mutex);
    size_t& held = _held[address];
    if (held >= most) {
        if (held == 0) _held.erase(address);
        return false;
    }
    ++held;
    return true;
}

void ClientSlots::Give(const std::string& address) {
    std::lock_guard lock(_mutex);
    const auto it = _held.find(address);
    if (it != _held.end() && --it->second == 0) _held.erase(it);
}

LimitedHttpServer::LimitedHttpServer(Limits limits) : _limits(limits) {
    new_task_queue = [this] {
        return new BoundedQueue(_limits.workers, _limits.waiting, _slots, _clients.perAddress,
                                _clients.trustedProxy, _refusedUnread);
    };
    // Both run after the headers and before the body; a client that waits for "100 Continue" is refused first.
    httplib::Server::set_expect_100_continue_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            const int status = refusalOf(request);
            if (status == 0) return 100;
            refuse(response, status);
            return status;
        });
    httplib::Server::set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        const int status = refusalOf(request);
        if (status == 0) return HandlerResponse::Unhandled;
        refuse(response, status);
        return HandlerResponse::Handled;
    });
}

int LimitedHttpServer::refusalOf(const httplib::Request& request) {
    // Asked twice when the client waits for "100 Continue"; the first answer stands.
    if (current.screened) return 0;
    current.screened = true;
    if (!_clients.trustedProxy.empty() && request.remote_addr == _clients.trustedProxy) {
        const std::string client = forwardedClientOf(request);
        // The library's request is this worker's own, handed to the hooks as const only: every route, log line
        // and sign-in limit then sees the client rather than the proxy.
        if (!client.empty()) const_cast<httplib::Request&>(request).remote_addr = client;
        if (!_slots.Take(request.remote_addr, _clients.perAddress)) return 503;
        current.forwardedSlot = request.remote_addr;
    }
    return bodyRefusalOf(request);
}

int LimitedHttpServer::bodyRefusalOf(const httplib::Request& request) const {
    if (_limits.lengthOnly) {
        if (request.has_header("Transfer-Encoding")) return 411;
        if (hasBodyMethod(request.method) && !request.has_header("Content-Length")) return 411;
        if (isEncoded(request)) return 415;
        return 0;
    }
    // The library decompresses every body it reads; only the routes of Post count what comes out.
    const bool throughCap = request.method == "POST" &&
                            std::any_of(_bodyRoutes.begin(), _bodyRoutes.end(), [&](const std::regex& route) {
                                return std::regex_match(request.path, route);
                            });
    return isEncoded(request) && !throughCap ? 415 : 0;
}

LimitedHttpServer& LimitedHttpServer::Post(const std::string& pattern, Handler handler) {
    _bodyRoutes.emplace_back(pattern);
    httplib::Server::Post(pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                        httplib::Response& response,
                                                                        const httplib::ContentReader& reader) {
        httplib::Request whole = request;
        if (readBody(whole, response, reader)) handler(whole, response);
    });
    return *this;
}

bool LimitedHttpServer::readBody(httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) const {
    size_t taken = 0;
    const auto fits = [&](size_t size) {
        taken += size;
        return taken <= payload_max_length_;
    };
    bool read;
    if (request.is_multipart_form_data()) {
        auto part = request.files.end();
        read = reader(
            [&](const httplib::MultipartFormData& header) {
                part = request.files.emplace(header.name, header);
                return true;
            },
            [&](const char* data, size_t size) {
                if (!fits(size)) return false;
                part->second.content.append(data, size);
                return true;
            });
    } else {
        read = reader([&](const char* data, size_t size) {
            if (!fits(size)) return false;
            request.body.append(data, size);
            return true;
        });
    }
    if (read && request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        // As the library's own reading does: a form this large is no form.
        if (request.body.size() > CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH) {
            response.status = 413;
            return false;
        }
        httplib::detail::parse_query_text(request.body, request.params);
    }
    if (read) return true;
    if (taken > payload_max_length_) response.status = 413;
    else if (response.status < 400) response.status = 400;
    return false;
}

void LimitedHttpServer::WidenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

double LimitedHttpServer::MillisecondsSinceRequestStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - current.start).count();
}

bool LimitedHttpServer::process_and_close_socket(socket_t sock) {
    if (peeking) {
        peeked = sock;
        return true;
    }
    current = {Clock::now(), false, ""};
    // Twice the cap leaves room for a chunked body's framing.
    const size_t bodyBytes = std::min(payload_max_length_, std::numeric_limits<size_t>::max() / 4);
    DeadlineStream stream(sock, current.start + _limits.requestDeadline, _limits.writeTimeout,
                          headerAllowance + 2 * bodyBytes);
    bool closed = false;
    const bool served = process_request(stream, true, closed, nullptr);
    closeSocket(sock);
    if (!current.forwardedSlot.empty()) _slots.Give(current.forwardedSlot);
    return served;
}

}  // namespace rewardserver
