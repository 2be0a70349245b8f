// libcurl multi transfers. TLS peers are verified with curl's defaults; only http and https are allowed.
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include "engine/core/Contained.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace engine {

struct WebClient::Transfer {
    WebRequest request;
    std::function<void(const WebResponse&)> onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebResponse response;
    bool started = false;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct WebClient::Multi {
    CURLM* handle = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

namespace {

const std::string tooLargeError = "answer larger than " + std::to_string(WebClient::maxAnswerBytes) + " bytes refused";

// Returning less than was handed in makes curl abort the transfer at once.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<WebClient::Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.response.body.size() + bytes > WebClient::maxAnswerBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// curl (and the TLS library under it) starts with the first request: a run that sends none never loads it.
WebClient::WebClient() : _multi(std::make_unique<Multi>()) {}

WebClient::~WebClient() {
    for (auto& transfer : _multi->transfers)
        if (transfer->started) curl_multi_remove_handle(_multi->handle, transfer->easy);
    _multi->transfers.clear();
    if (_multi->handle) curl_multi_cleanup(_multi->handle);
}

void WebClient::send(WebRequest request, std::function<void(const WebResponse&)> onDone) {
    if (!_multi->handle) {
        initialiseCurlOnce();
        _multi->handle = curl_multi_init();
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    const WebRequest& r = transfer->request;

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    bool ready = easy != nullptr;
    if (ready) {
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Refuses before the first byte when the peer announces the size.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswerBytes));
        const double timeout = std::max(0.001, r.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeout * 1000)));
        if (r.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        } else if (r.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            if (!r.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            }
        }
        for (const auto& [name, value] : r.headers)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        // Without this curl would add "Expect: 100-continue" to larger POSTs and wait for the peer.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        ready = curl_multi_add_handle(_multi->handle, easy) == CURLM_OK;
    }
    transfer->started = ready;
    if (!ready) transfer->response.error = "could not start the request";
    _multi->transfers.push_back(std::move(transfer));
}

void WebClient::poll() {
    if (_multi->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(_multi->handle, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    const auto take = [&](Transfer* done) {
        auto it = std::find_if(_multi->transfers.begin(), _multi->transfers.end(),
                               [done](const auto& t) { return t.get() == done; });
        if (it == _multi->transfers.end()) return;
        finished.push_back(std::move(*it));
        _multi->transfers.erase(it);
    };
    std::vector<Transfer*> failedToStart;
    for (auto& transfer : _multi->transfers)
        if (!transfer->started) failedToStart.push_back(transfer.get());
    for (Transfer* transfer : failedToStart) take(transfer);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi->handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = std::find_if(_multi->transfers.begin(), _multi->transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == _multi->transfers.end()) continue;
        Transfer& transfer = **it;
        curl_multi_remove_handle(_multi->handle, easy);
        transfer.started = false;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = status;
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            transfer.response.error = tooLargeError;
            transfer.response.body.clear();
        } else if (result != CURLE_OK) {
            transfer.response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        } else if (status < 200 || status > 299) {
            transfer.response.error = "HTTP status " + std::to_string(status);
        } else {
            transfer.response.ok = true;
        }
        take(&transfer);
    }

    for (auto& transfer : finished)
        if (!transfer->response.ok)
            _log.line(transfer->request.method, " ", transfer->request.url, " failed: ", transfer->response.error);
    // Callbacks run last, touching no member: they may send new requests or destroy what they own.
    const Logger log = _log;
    for (auto& transfer : finished)
        if (transfer->onDone)
            runContained(log, "the completion of " + transfer->request.method + " " + transfer->request.url,
                         [&] { transfer->onDone(transfer->response); });
}

bool WebClient::idle() const { return _multi->transfers.empty(); }

}  // namespace engine
