// Each request on its own connection ("Connection: close"), without compression; TLS peers are verified against
// the system's certificate store, host name included; only http and https are allowed.
#include "engine/web/WebClient.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Contained.h"
#include "engine/web/WebExchange.h"
#include "engine/web/WebUrl.h"

namespace engine {

namespace {

// Builds request texts and keeps the list of running transfers. send() only queues: a transfer
// holds either a running exchange or a ready-made refusal, and its callback waits for poll() in
// both cases. poll() advances each transfer, moves the finished ones out of the list with their
// answers, logs failures, and only then runs callbacks. The TLS context is made once and shared by
// the exchanges, so it has to outlive them.
bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

// A line break inside a value would end the header early and let the rest pass as another header.
bool isFieldValue(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Header names are compared without regard to case, so the copy is lowered first: "HOST" counts as
// host.
bool isFramingHeader(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "host" || name == "content-length" || name == "transfer-encoding" || name == "connection";
}

// The request's bytes, or nothing when a method or header would break the request's framing. The framing
// headers are ours: a caller's own are left out.
std::optional<std::string> requestText(const WebRequest& request, const WebUrl& url) {
    if (!isToken(request.method)) return std::nullopt;
    std::string text = request.method + " " + url.target + " HTTP/1.1\r\nHost: " + url.authority +
                       "\r\nConnection: close\r\nUser-Agent: brixel/" BRIXEL_VERSION "\r\n";
    for (const auto& [name, value] : request.headers) {
        // Checked before the framing test, so even a header that would be left out can refuse the
        // request.
        if (!isToken(name) || !isFieldValue(value)) return std::nullopt;
        if (!isFramingHeader(name)) text += name + ": " + value + "\r\n";
    }
    // These three methods announce a length even for an empty body, as "Content-Length: 0"; a GET
    // without a body sends none.
    const bool sendsBody = !request.body.empty() || request.method == "POST" || request.method == "PUT" ||
                           request.method == "PATCH";
    if (sendsBody) text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
    text += "\r\n";
    text += request.body;
    return text;
}

std::string secondsText(double seconds) {
    std::string text = std::to_string(seconds);
    // 1.5 is printed as "1.500000" and becomes "1.5"; 10 is printed as "10.000000" and becomes
    // "10." and then "10". The point stops the stripping, so the zero of 10 survives.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

WebResponse failure(std::string error) {
    WebResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace

WebClient::WebClient() = default;

WebClient::~WebClient() {
    _transfers.clear();  // connections close before the context they were made with
    if (_tls) SSL_CTX_free(_tls);
}

// A failure leaves _tls null, so the next https request tries again.
SSL_CTX* WebClient::tlsContext() {
    if (_tls) return _tls;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context) return nullptr;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // With this mode a certificate that does not verify fails the handshake; the host to match is
    // set on each connection by WebExchange.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // Many servers end a TLS stream without its closing alert; an answer framed by its length is still checked.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    if (SSL_CTX_set_default_verify_paths(context) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return _tls = context;
}

void WebClient::send(WebRequest request, std::function<void(const WebResponse&)> onDone) {
    // Zero and negative time-outs become one millisecond. The time runs from here, so name lookup
    // and connecting count towards it.
    const double timeout = std::max(0.001, request.timeoutSeconds);
    Transfer transfer{request.method,
                      request.url,
                      timeout,
                      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                             std::chrono::duration<double>(timeout)),
                      std::move(onDone),
                      nullptr,
                      std::nullopt};
    std::optional<WebUrl> url = parseWebUrl(request.url);
    std::optional<std::string> text = url ? requestText(request, *url) : std::nullopt;
    SSL_CTX* tls = url && url->tls ? tlsContext() : nullptr;
    // Without a URL there is no text either, so the URL is tested first to report the real cause.
    if (!url)
        transfer.refused = failure("not an http or https URL");
    else if (!text)
        transfer.refused = failure("could not start the request");
    else if (url->tls && !tls)
        transfer.refused = failure("TLS is not available: the system's certificates could not be loaded");
    else
        transfer.exchange = std::make_unique<WebExchange>(std::move(*url), std::move(*text), maxAnswerBytes, tls);
    _transfers.push_back(std::move(transfer));
}

void WebClient::poll() {
    if (_transfers.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<Transfer> finished;
    std::vector<WebResponse> answers;
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        // Tested first because a refused transfer has no exchange to advance.
        if (it->refused) {
            answers.push_back(std::move(*it->refused));
        } else if (it->exchange->advance()) {
            // Advancing comes before the deadline check, so an answer completed in this call
            // counts even if it is late.
            answers.push_back(it->exchange->takeResponse());
        } else if (now >= it->deadline) {
            answers.push_back(failure("no answer within " + secondsText(it->timeoutSeconds) + " s"));
        } else {
            ++it;
            continue;
        }
        // Closes the connection now, before any callback runs.
        it->exchange.reset();
        // Each branch that gets here has added one answer, so finished[i] and answers[i] belong
        // together. Taking the transfer off the list now lets callbacks call send() without
        // disturbing this loop.
        finished.push_back(std::move(*it));
        it = _transfers.erase(it);
    }

    for (size_t i = 0; i < finished.size(); ++i)
        if (!answers[i].ok) _log.line(finished[i].method, " ", finished[i].url, " failed: ", answers[i].error);
    // Callbacks run last, touching no member: they may send new requests or destroy what they own.
    const Logger log = _log;
    // The vectors and the log are locals, so the loop can go on even if a callback destroys this
    // client.
    for (size_t i = 0; i < finished.size(); ++i)
        if (finished[i].onDone)
            runContained(log, "the completion of " + finished[i].method + " " + finished[i].url,
                         [&] { finished[i].onDone(answers[i]); });
}

bool WebClient::idle() const { return _transfers.empty(); }

}  // namespace engine
