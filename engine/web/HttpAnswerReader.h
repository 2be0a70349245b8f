// Reads one HTTP/1.1 answer as its bytes arrive: status line, headers, and a body framed by its length, by
// chunks, or by the end of the connection; a body above the cap fails as soon as its size is known.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class HttpAnswerReader {
public:
    enum class State { Reading, Done, Failed };

    explicit HttpAnswerReader(size_t maxBodyBytes) : _maxBody(maxBodyBytes) {}

    State feed(std::string_view bytes);
    State peerClosed();  // the connection ended: completes a body that runs to the end, fails any other

    State state() const { return _state; }
    long status() const { return _status; }  // 0 until the status line is read
    bool tooLarge() const { return _tooLarge; }
    const std::string& error() const { return _error; }
    std::string takeBody() { return std::move(_body); }

private:
    enum class Part { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose };

    bool readHead();  // false while the head is incomplete
    bool readChunkSize();
    bool readTrailer();
    bool appendBody(size_t bytes);  // moves `bytes` pending bytes into the body, within the cap
    State fail(std::string error);

    size_t _maxBody;
    State _state = State::Reading;
    Part _part = Part::Head;
    long _status = 0;
    size_t _remaining = 0;  // of the body (Length) or of the chunk (ChunkData)
    bool _tooLarge = false;
    std::string _pending;   // bytes received but not read yet
    std::string _body;
    std::string _error;
};

}  // namespace engine
