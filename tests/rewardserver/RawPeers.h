// Raw loopback peers for tests of the server's limits: connections from chosen 127.x addresses, hostile bodies.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "RewardServerProcess.h"
#include "reward/transport/QivCipher.h"

namespace testing_support::raw {

using Clock = std::chrono::steady_clock;

inline constexpr const char* adminToken = "operator-token-0123456789-abcdefghij";

inline int portOf(const std::string& host) {
    return std::stoi(host.substr(host.rfind(':') + 1));
}
inline int portOf(const testing_support::RewardServerProcess& server) {
    return portOf(server.host());
}

inline long long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
    return -1;
}

// A connection to 127.0.0.1:port from `from`, another loopback address standing for another client.
inline int connectTo(int port, const char* from = "127.0.0.1") {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    const int late = 1;  // the port is picked at connect, as for an unbound socket
    ::setsockopt(sock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof late);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(sock, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// What the server sent before closing, or nullopt if it kept the connection open until `until`.
inline std::optional<std::string> closedBy(int sock, Clock::time_point until) {
    std::string received;
    while (Clock::now() < until) {
        pollfd ready{sock, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return received;
        received.append(buffer, static_cast<size_t>(n));
    }
    return std::nullopt;
}

// Sends `head`, then `piece` over and over (at most `most` bytes of it) while reading; returns what the server
// answered by the time it closed the connection, or by 10 s.
inline std::string streamUntilAnswered(int port, const std::string& head, const std::string& piece, size_t most) {
    const int sock = connectTo(port);
    if (sock < 0) return "";
    ::send(sock, head.data(), head.size(), MSG_NOSIGNAL);
    ::fcntl(sock, F_SETFL, O_NONBLOCK);
    std::string received;
    size_t sent = 0, at = 0;
    bool sending = true;
    for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        pollfd ready{sock, static_cast<short>(POLLIN | (sending && sent < most ? POLLOUT : 0)), 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
            if (n > 0) received.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EAGAIN) break;
        } else if (ready.revents & POLLOUT) {
            const ssize_t n = ::send(sock, piece.data() + at, piece.size() - at, MSG_NOSIGNAL);
            if (n < 0) {
                sending = errno == EAGAIN;  // refused: the server stopped reading
                continue;
            }
            sent += static_cast<size_t>(n);
            at = (at + static_cast<size_t>(n)) % piece.size();
        }
    }
    ::close(sock);
    return received;
}

inline std::string statusLineOf(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

// The loopback address of the n-th of many clients: 127.0.1.1, 127.0.1.2, ...
inline std::string clientAddress(int n) {
    return "127.0.1." + std::to_string(n + 1);
}

// A redeem as the game sends it, with `extraHeaders` ("Name: value\r\n" lines).
inline std::string redeemRequest(const std::string& extraHeaders = "") {
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    const nlohmann::json redeem = {{"deviceId", "raw-device"},
                                   {"gameId", "brixel"},
                                   {"cashInfo",
                                    {{"amount", 7},
                                     {"paypalAccount", "acct"},
                                     {"email", "who@example.com"},
                                     {"itemName", "PayPal $5"},
                                     {"itemValue", 5},
                                     {"itemCurrency", "PayPal"}}},
                                   {"achievement", nlohmann::json::object()}};
    const std::string body = cipher->Encrypt(redeem.dump());
    return "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\n" + extraHeaders +
           "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends one whole request from `from` and returns the answer, or "" when none came within 5 s.
inline std::string exchange(int port, const char* from, const std::string& request) {
    const int sock = connectTo(port, from);
    if (sock < 0) return "";
    ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    const auto answer = closedBy(sock, Clock::now() + std::chrono::seconds(5));
    ::close(sock);
    return answer.value_or("");
}

}  // namespace testing_support::raw
