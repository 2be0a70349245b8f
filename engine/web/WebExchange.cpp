// Non-blocking sockets polled once a frame; only a name that is not an address is looked up on a worker, which
// touches nothing but its own lookup. TLS goes through OpenSSL with the peer's certificate and name verified.
#include "engine/web/WebExchange.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

// Carries one request through lookup, connecting, the TLS handshake for https, sending and
// receiving, as stages driven by advance(). A stage that cannot go on leaves _stage as it is,
// which ends the call, and the next call resumes there. Success and failure both end in finish(),
// which fills the response and closes the connection. The lookup is owned jointly by the exchange
// and its worker thread, so either may go first, and the last owner frees the addresses.
struct WebExchange::Lookup {
    // Set last: the error and the addresses may be read only once this is seen true.
    std::atomic<bool> done{false};
    int error = 0;
    addrinfo* addresses = nullptr;
    ~Lookup() {
        if (addresses) freeaddrinfo(addresses);
    }
};

namespace {

// OpenSSL writes to the socket with write(2), so a peer that has gone raises SIGPIPE on this thread: held
// blocked while TLS runs, and one raised meanwhile is taken back, so the write only fails.
class QuietPipe {
public:
    QuietPipe() {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // Noted before blocking, so that the destructor does not swallow a SIGPIPE that was
        // already waiting.
        _wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &_pipe, &_previous);
    }
    ~QuietPipe() {
        sigset_t pending;
        sigpending(&pending);
        // Has to happen before the old mask returns, or the pending signal would be delivered then
        // and by default end the process. The zero time-out makes the call return at once.
        if (!_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
    }
    QuietPipe(const QuietPipe&) = delete;
    QuietPipe& operator=(const QuietPipe&) = delete;

private:
    sigset_t _pipe;
    sigset_t _previous;
    bool _wasPending = false;
};

std::string systemError(int code) { return std::strerror(code); }

// Relies on the caller having cleared the error queue before its TLS call; an empty queue then
// means that OpenSSL recorded no reason, as when the connection itself broke.
std::string tlsError() {
    const unsigned long code = ERR_peek_last_error();
    if (code == 0) return "the connection broke";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

}  // namespace

WebExchange::WebExchange(WebUrl url, std::string request, size_t maxAnswerBytes, SSL_CTX* tls)
    : _url(std::move(url)), _request(std::move(request)), _tls(tls), _reader(maxAnswerBytes) {
    startLookup();
}

WebExchange::~WebExchange() { closeConnection(); }

void WebExchange::startLookup() {
    _lookup = std::make_shared<Lookup>();
    const std::string port = std::to_string(_url.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (getaddrinfo(_url.host.c_str(), port.c_str(), &hints, &_lookup->addresses) == 0) {
        _lookup->done = true;
        return;
    }
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    try {
        // The worker captures copies and not the exchange itself, which may be destroyed during
        // the lookup. It is detached so that the destructor need not wait for it.
        std::thread([lookup = _lookup, host = _url.host, port, hints] {
            lookup->error = getaddrinfo(host.c_str(), port.c_str(), &hints, &lookup->addresses);
            // Pairs with the acquire load in advance(), which makes the results written above
            // visible there.
            lookup->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        // When no thread can be started, the next advance() reports this as a failed lookup.
        _lookup->error = EAI_AGAIN;
        _lookup->done = true;
    }
}

bool WebExchange::advance() {
    std::optional<QuietPipe> quiet;
    // Plain connections do without this, since their sends pass MSG_NOSIGNAL.
    if (_url.tls) quiet.emplace();
    // Starting from Finished lets the first pass run. One call can pass through several stages,
    // for example from Resolving to Connecting, and stops when a pass leaves the stage unchanged.
    for (Stage before = Stage::Finished; _stage != Stage::Finished && _stage != before;) {
        before = _stage;
        switch (_stage) {
            case Stage::Resolving:
                if (!_lookup->done.load(std::memory_order_acquire)) break;
                if (_lookup->error != 0) {
                    finish("could not find " + _url.host + ": " + gai_strerror(_lookup->error));
                    break;
                }
                // Points into the list owned by _lookup, which has to stay alive while addresses
                // are being tried.
                _nextAddress = _lookup->addresses;
                if (!connectNext()) finish("could not connect: " + _connectError);
                break;
            case Stage::Connecting: {
                pollfd ready{_socket, POLLOUT, 0};
                // The zero time-out only asks. A failed connection also reports as ready, so
                // SO_ERROR below decides between the two.
                if (poll(&ready, 1, 0) <= 0) break;
                int error = 0;
                socklen_t size = sizeof error;
                if (getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
                if (error == 0) {
                    connected();
                    break;
                }
                _connectError = systemError(error);
                // Has to come before connectNext(), which overwrites _socket and would leak the
                // failed one. The new attempt is again in Connecting, so it is first polled by the
                // next advance().
                closeConnection();
                if (!connectNext()) finish("could not connect: " + _connectError);
                break;
            }
            case Stage::Handshaking: handshake(); break;
            case Stage::Sending: sendRequest(); break;
            case Stage::Receiving: receive(); break;
            case Stage::Finished: break;
        }
    }
    return _stage == Stage::Finished;
}

bool WebExchange::connectNext() {
    while (_nextAddress) {
        const addrinfo* address = _nextAddress;
        // Moved on before the attempt, so each address is tried once; when none is left,
        // _connectError holds the latest failure.
        _nextAddress = address->ai_next;
        const int fd = socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            _connectError = systemError(errno);
            continue;
        }
        // EINPROGRESS is the usual result on a non-blocking socket. A connection made at once
        // takes the same path through Connecting.
        if (connect(fd, address->ai_addr, address->ai_addrlen) == 0 || errno == EINPROGRESS) {
            _socket = fd;
            _stage = Stage::Connecting;
            return true;
        }
        _connectError = systemError(errno);
        close(fd);
    }
    return false;
}

void WebExchange::connected() {
    const int on = 1;
    setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!_url.tls) {
        _stage = Stage::Sending;
        return;
    }
    _ssl = SSL_new(_tls);
    if (!_ssl || SSL_set_fd(_ssl, _socket) != 1) return finish("TLS is not available: " + tlsError());
    // An address is checked against the certificate's addresses, a name against its names (and sent as SNI).
    in6_addr scratch;
    // The scratch space is sized for IPv6, so it also holds the shorter IPv4 form; only the
    // success of the parse matters.
    const bool address = inet_pton(AF_INET, _url.host.c_str(), &scratch) == 1 ||
                         inet_pton(AF_INET6, _url.host.c_str(), &scratch) == 1;
    const bool named = address ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(_ssl), _url.host.c_str()) == 1
                               : SSL_set_tlsext_host_name(_ssl, _url.host.c_str()) == 1 &&
                                     SSL_set1_host(_ssl, _url.host.c_str()) == 1;
    if (!named) return finish("TLS is not available: " + tlsError());
    _stage = Stage::Handshaking;
}

void WebExchange::handshake() {
    // SSL_get_error also looks at this thread's error queue, so an entry left by an earlier call
    // could make it misjudge this one.
    ERR_clear_error();
    const int result = SSL_connect(_ssl);
    if (result == 1) {
        _stage = Stage::Sending;
        return;
    }
    const int error = SSL_get_error(_ssl, result);
    // The socket has to be ready before OpenSSL can continue; the stage stays the same and the
    // next advance() calls SSL_connect again.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return;
    // Asked first, so that a rejected certificate is reported with its own reason and not as a
    // general handshake failure.
    const long verified = SSL_get_verify_result(_ssl);
    if (verified != X509_V_OK)
        return finish(std::string("the server's certificate is not trusted for this host (") +
                      X509_verify_cert_error_string(verified) + ")");
    finish("TLS handshake failed: " + tlsError());
}

void WebExchange::sendRequest() {
    // _sent survives between calls: if 600 of 1000 bytes were accepted, the next write starts at
    // byte 600.
    while (_sent < _request.size()) {
        const char* data = _request.data() + _sent;
        const size_t left = _request.size() - _sent;
        if (_ssl) {
            ERR_clear_error();
            // SSL_write takes an int, hence the limit. After a WANT result it has to be repeated
            // with the same data and length, which holds because neither _sent nor _request
            // changes in between.
            const int written = SSL_write(_ssl, data, static_cast<int>(std::min<size_t>(left, 1 << 30)));
            if (written > 0) {
                _sent += static_cast<size_t>(written);
                continue;
            }
            const int error = SSL_get_error(_ssl, written);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return;
            return finish("sending the request failed: " + tlsError());
        }
        const ssize_t written = send(_socket, data, left, MSG_NOSIGNAL);
        if (written >= 0) {
            _sent += static_cast<size_t>(written);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else if (errno != EINTR) {
            return finish("sending the request failed: " + systemError(errno));
        }
    }
    _stage = Stage::Receiving;
}

void WebExchange::receive() {
    char buffer[16 * 1024];
    // Reads until nothing more is available, so a short answer can complete within one call;
    // finish() ends the loop by changing the stage.
    while (_stage == Stage::Receiving) {
        HttpAnswerReader::State state;
        if (_ssl) {
            ERR_clear_error();
            const int got = SSL_read(_ssl, buffer, sizeof buffer);
            if (got > 0) {
                state = _reader.feed({buffer, static_cast<size_t>(got)});
            } else {
                const int error = SSL_get_error(_ssl, got);
                if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return;
                // ZERO_RETURN is the end of the TLS stream, and the reader then decides whether
                // the answer was complete. Other errors end the exchange here.
                if (error != SSL_ERROR_ZERO_RETURN) return finish("reading the answer failed: " + tlsError());
                state = _reader.peerClosed();
            }
        } else {
            const ssize_t got = recv(_socket, buffer, sizeof buffer, 0);
            if (got > 0) {
                state = _reader.feed({buffer, static_cast<size_t>(got)});
            } else if (got == 0) {
                state = _reader.peerClosed();
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return;
            } else if (errno == EINTR) {
                continue;
            } else {
                return finish("reading the answer failed: " + systemError(errno));
            }
        }
        if (state == HttpAnswerReader::State::Done) finish();
        if (state == HttpAnswerReader::State::Failed) finish(_reader.error());
    }
}

// An empty error means that a whole answer was read. A 404 then keeps its body but is not ok and
// gets the error "HTTP status 404". After a failure the status is still passed on, 0 if none was
// read.
void WebExchange::finish(std::string error) {
    _response.status = _reader.status();
    if (!error.empty()) {
        _response.error = std::move(error);
    } else {
        _response.body = _reader.takeBody();
        _response.ok = _response.status >= 200 && _response.status <= 299;
        if (!_response.ok) _response.error = "HTTP status " + std::to_string(_response.status);
    }
    closeConnection();
    _stage = Stage::Finished;
}

void WebExchange::closeConnection() {
    // The TLS object does not own the socket, so each is released by itself. Resetting both lets
    // finish() and the destructor each call this.
    if (_ssl) SSL_free(_ssl);
    _ssl = nullptr;
    if (_socket >= 0) close(_socket);
    _socket = -1;
}

// Moves the response out, so it is meant to be called once, after advance() has returned true.
WebResponse WebExchange::takeResponse() { return std::move(_response); }

}  // namespace engine
