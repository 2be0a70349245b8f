// One request on its own connection, moved forward without ever waiting: name lookup, connect, TLS handshake
// with the peer's certificate checked, request out, answer in.
#pragma once

#include <memory>
#include <string>

#include "engine/web/HttpAnswerReader.h"
#include "engine/web/WebResponse.h"
#include "engine/web/WebUrl.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
struct addrinfo;

namespace engine {

class WebExchange {
public:
    // `tls` is the context https connections are made with; unused for http.
    WebExchange(WebUrl url, std::string request, size_t maxAnswerBytes, SSL_CTX* tls);
    ~WebExchange();  // closes at once, whatever the stage
    WebExchange(const WebExchange&) = delete;
    WebExchange& operator=(const WebExchange&) = delete;

    // Does what can be done now; true once the exchange has finished, answered or failed.
    bool advance();
    WebResponse takeResponse();

    struct Lookup;  // a name being resolved on a worker thread, defined in the source

private:
    enum class Stage { Resolving, Connecting, Handshaking, Sending, Receiving, Finished };

    void startLookup();
    bool connectNext();  // to the next resolved address; false when none is left
    void connected();
    void handshake();
    void sendRequest();
    void receive();
    void finish(std::string error = {});
    void closeConnection();

    WebUrl _url;
    std::string _request;
    size_t _sent = 0;
    SSL_CTX* _tls;
    Stage _stage = Stage::Resolving;
    std::shared_ptr<Lookup> _lookup;
    const addrinfo* _nextAddress = nullptr;
    std::string _connectError;
    int _socket = -1;
    SSL* _ssl = nullptr;
    HttpAnswerReader _reader;
    WebResponse _response;
};

}  // namespace engine
