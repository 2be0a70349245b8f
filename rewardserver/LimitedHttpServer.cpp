// A deadline per request and a bounded queue, where the library only times out each read.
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
#include <mutex>
#include <thread>
#include <vector>

namespace rewardserver {
namespace {

using Clock = std::chrono::steady_clock;

// Set while a connection beyond the bound is handed to the server only to be refused.
thread_local bool refusing = false;
thread_local Clock::time_point requestStart;

class BoundedQueue : public httplib::TaskQueue {
public:
    BoundedQueue(size_t workers, size_t waiting) : _maxWaiting(waiting) {
        for (size_t i = 0; i < workers; ++i) _threads.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(_mutex);
            if (_jobs.size() < _maxWaiting) {
                _jobs.push_back(std::move(fn));
                _wake.notify_one();
                return;
            }
        }
        // Runs on the accepting thread and returns at once: the connection is answered 503 and closed.
        refusing = true;
        fn();
        refusing = false;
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
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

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

// Reads stop at the request's deadline; writes wait at most the write time-out each.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, Clock::time_point deadline, std::chrono::milliseconds writeTimeout)
        : _sock(sock), _deadline(deadline), _writeTimeout(writeTimeout) {}

    bool is_readable() const override { return wait(POLLIN, remaining()); }
    bool is_writable() const override { return wait(POLLOUT, _writeTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        return ::recv(_sock, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(_sock, ptr, size, MSG_NOSIGNAL);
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
};

void closeSocket(int sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

LimitedHttpServer::LimitedHttpServer(Limits limits) : _limits(limits) {
    new_task_queue = [this] { return new BoundedQueue(_limits.workers, _limits.waiting); };
}

void LimitedHttpServer::WidenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

double LimitedHttpServer::MillisecondsSinceRequestStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
}

bool LimitedHttpServer::process_and_close_socket(socket_t sock) {
    if (refusing) {
        static constexpr char busy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] const ssize_t sent = ::send(sock, busy, sizeof busy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        closeSocket(sock);
        return false;
    }
    requestStart = Clock::now();
    DeadlineStream stream(sock, requestStart + _limits.requestDeadline, _limits.writeTimeout);
    bool closed = false;
    const bool served = process_request(stream, true, closed, nullptr);
    closeSocket(sock);
    return served;
}

}  // namespace rewardserver
