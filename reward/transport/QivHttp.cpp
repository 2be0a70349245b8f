// Framing and failure reporting of reward-server calls; the key itself is never logged.
#include "reward/transport/QivHttp.h"

namespace QivNS {
namespace {

// Sends reward-server calls through the web client and turns each result into a success or fail
// callback. POST bodies are encrypted before sending and their answers decrypted, while GET
// answers are passed on as received. Failures of both kinds go through one function, which logs
// and then calls the optional fail callback.
void reportFailure(const engine::Logger& log, const QivHttp::Fail& fail, long code, const std::string& message) {
    log.line("qiv: http request failed");
    log.line("qiv:", message);
    if (fail) fail(code, message);
}

}  // namespace

QivHttp::QivHttp(engine::WebClient& web, std::string_view aesSecret, double postTimeout)
    : _web(web), _cipher(QivCipher::Create(aesSecret)), _postTimeout(postTimeout) {
    if (!_cipher) _log.line("the reward key must be 16 characters; server calls are off");
}

void QivHttp::HttpPostJson(const std::string& url, const std::string& jsonBody, Success success, Fail fail,
                           std::weak_ptr<const void> owner) {
    if (!_cipher) {
        // This failure is reported before HttpPostJson returns, so the caller must be ready for
        // fail during the call itself.
        reportFailure(_log, fail, 0, "no usable reward key");
        return;
    }
    engine::WebRequest request;
    request.method = "POST";
    request.url = url;
    request.body = _cipher->Encrypt(jsonBody);
    request.headers = {{"Content-Type", "text/plain"}};
    request.timeoutSeconds = _postTimeout;
    // The callback holds its own copies of cipher and logger, so it does not reach back into this
    // object.
    _web.send(std::move(request), [cipher = *_cipher, log = _log, success = std::move(success),
                                   fail = std::move(fail), owner = std::move(owner)](const engine::WebResponse& r) {
        // A weak_ptr that never had an owner also counts as expired and gets no answer.
        if (owner.expired()) return;
        if (!r.ok) return reportFailure(log, fail, r.status, r.error);
        auto text = cipher.Decrypt(r.body);
        // The code passed here is the HTTP status of an exchange that itself succeeded.
        if (!text) return reportFailure(log, fail, r.status, "the answer is not an encrypted body");
        if (success) success(*text);
    });
}

void QivHttp::HttpGET(const std::string& url, Success success, Fail fail, std::weak_ptr<const void> owner) {
    engine::WebRequest request;
    request.url = url;
    request.timeoutSeconds = getTimeoutSeconds;
    _web.send(std::move(request), [log = _log, success = std::move(success), fail = std::move(fail),
                                   owner = std::move(owner)](const engine::WebResponse& r) {
        if (owner.expired()) return;
        if (!r.ok) return reportFailure(log, fail, r.status, r.error);
        if (success) success(r.body);
    });
}

}  // namespace QivNS
