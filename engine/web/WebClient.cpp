// cpp-httplib over OpenSSL, one detached worker per request: TLS peers are verified against the system's
// certificate store, host name included; only http and https are allowed.
#include "engine/web/WebClient.h"

#include <httplib.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <optional>
#include <thread>

#include "engine/core/Contained.h"

namespace engine {

// The worker writes `response` and then sets `finished`; after that only the main thread touches it. The main
// thread sets `abandoned` when it no longer wants the answer, which makes the worker stop reading.
struct WebClient::Exchange {
    WebResponse response;
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};
};

namespace {

const std::string tooLargeError = "answer larger than " + std::to_string(WebClient::maxAnswerBytes) + " bytes refused";

// "https://host:port" for the client, and the path with its query for the request line.
struct Target {
    std::string origin;
    std::string path;
};

std::optional<Target> splitUrl(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
    const std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    std::string path = url.substr(authorityEnd, url.find('#', authorityEnd) - authorityEnd);
    if (path.empty() || path[0] == '?') path.insert(0, "/");
    return Target{scheme + "://" + authority, path};
}

std::string describe(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection: return "could not connect";
        case httplib::Error::ConnectionTimeout: return "connecting timed out";
        case httplib::Error::Read: return "reading the answer failed or timed out";
        case httplib::Error::Write: return "sending the request failed or timed out";
        case httplib::Error::SSLConnection: return "TLS handshake failed";
        case httplib::Error::SSLLoadingCerts: return "the system's certificates could not be loaded";
        case httplib::Error::SSLServerVerification: return "the server's certificate is not trusted for this host";
        case httplib::Error::Compression: return "the answer could not be decompressed";
        default: return "request failed (" + httplib::to_string(error) + ")";
    }
}

std::optional<size_t> announcedLength(const httplib::Response& response) {
    if (!response.has_header("Content-Length")) return std::nullopt;
    const std::string text = response.get_header_value("Content-Length");
    size_t length = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

void setTimeouts(httplib::Client& client, double seconds) {
    const auto total = static_cast<long long>(std::ceil(std::max(0.001, seconds) * 1e6));
    const time_t sec = static_cast<time_t>(total / 1000000);
    const time_t usec = static_cast<time_t>(total % 1000000);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

// Runs on the worker: blocking, touching only the exchange.
void exchange(WebClient::Exchange& shared, const Target& target, const WebRequest& request) {
    // A peer closing a TLS stream while it is written raises SIGPIPE on the writing thread; here it only fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    WebResponse& response = shared.response;
    httplib::Client client(target.origin);
    if (!client.is_valid()) {
        response.error = "could not start the request";
        return;
    }
    setTimeouts(client, request.timeoutSeconds);
    client.enable_server_certificate_verification(true);
    client.set_follow_location(false);

    httplib::Request out;
    out.method = request.method;
    out.path = target.path;
    out.body = request.body;
    for (const auto& [name, value] : request.headers) out.headers.emplace(name, value);
    bool tooLarge = false;
    // Refuses before the first byte of the body when the peer announces the size.
    out.response_handler = [&](const httplib::Response& answer) {
        const auto length = announcedLength(answer);
        tooLarge = length && *length > WebClient::maxAnswerBytes;
        return !tooLarge && !shared.abandoned.load();
    };
    out.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        if (shared.abandoned.load()) return false;
        if (response.body.size() + size > WebClient::maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        response.body.append(data, size);
        return true;
    };

    httplib::Response in;
    httplib::Error error = httplib::Error::Success;
    const bool answered = client.send(out, in, error);
    response.status = in.status > 0 ? in.status : 0;
    if (tooLarge) {
        response.error = tooLargeError;
        response.body.clear();
    } else if (!answered) {
        response.error = describe(error);
    } else if (in.status < 200 || in.status > 299) {
        response.error = "HTTP status " + std::to_string(in.status);
    } else {
        response.ok = true;
    }
}

std::string secondsText(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

WebClient::WebClient() = default;

WebClient::~WebClient() {
    for (auto& transfer : _transfers) transfer.exchange->abandoned = true;
}

void WebClient::send(WebRequest request, std::function<void(const WebResponse&)> onDone) {
    auto shared = std::make_shared<Exchange>();
    const double timeout = std::max(0.001, request.timeoutSeconds);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeout));
    Transfer transfer{request.method, request.url, timeout, deadline, std::move(onDone), shared};
    const std::optional<Target> target = splitUrl(request.url);
    bool started = false;
    if (target) {
        try {
            std::thread([shared, target = *target, request = std::move(request)] {
                exchange(*shared, target, request);
                shared->finished.store(true, std::memory_order_release);
            }).detach();
            started = true;
        } catch (const std::system_error&) {
        }
    }
    if (!started) {
        shared->response.error = target ? "could not start the request" : "not an http or https URL";
        shared->finished = true;
    }
    _transfers.push_back(std::move(transfer));
}

void WebClient::poll() {
    if (_transfers.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<Transfer> finished;
    std::vector<WebResponse> answers;
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        Exchange& shared = *it->exchange;
        if (shared.finished.load(std::memory_order_acquire)) {
            answers.push_back(std::move(shared.response));
        } else if (now >= it->deadline) {
            shared.abandoned = true;
            WebResponse late;
            late.error = "no answer within " + secondsText(it->timeoutSeconds) + " s";
            answers.push_back(std::move(late));
        } else {
            ++it;
            continue;
        }
        finished.push_back(std::move(*it));
        it = _transfers.erase(it);
    }

    for (size_t i = 0; i < finished.size(); ++i)
        if (!answers[i].ok) _log.line(finished[i].method, " ", finished[i].url, " failed: ", answers[i].error);
    // Callbacks run last, touching no member: they may send new requests or destroy what they own.
    const Logger log = _log;
    for (size_t i = 0; i < finished.size(); ++i)
        if (finished[i].onDone)
            runContained(log, "the completion of " + finished[i].method + " " + finished[i].url,
                         [&] { finished[i].onDone(answers[i]); });
}

bool WebClient::idle() const { return _transfers.empty(); }

}  // namespace engine
