// Parsing runs over the pending bytes in place; a head or a chunk-size line too long to be honest fails.
#include "engine/web/HttpAnswerReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>


namespace engine {

namespace {

// Turns the bytes of one HTTP answer into a status and a body. feed() appends to the pending bytes
// and works on the current part in a loop, each step erasing what it used. The head decides how
// the body ends: after the last chunk, after a counted length, or when peerClosed() is called. The
// read steps return false both when they need more bytes and when the answer has ended, so feed()
// hands back _state, which tells the two apart. Done and Failed are final, and later bytes are
// ignored.
constexpr size_t maxHeadBytes = 64 * 1024;
constexpr size_t maxLineBytes = 1024;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <class Number>
std::optional<Number> number(std::string_view text, int base) {
    // The whole text has to be digits of the base: "12x" stops at the x and a value too large for
    // Number reports an error, so both give nothing. In base 16 a "0x" prefix is refused the same
    // way.
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Drops the partial body too, so takeBody() has nothing to give after a failure.
HttpAnswerReader::State HttpAnswerReader::fail(std::string error) {
    _error = std::move(error);
    _body.clear();
    _pending.clear();
    return _state = State::Failed;
}

HttpAnswerReader::State HttpAnswerReader::feed(std::string_view bytes) {
    if (_state != State::Reading) return _state;
    _pending.append(bytes);
    for (;;) {
        switch (_part) {
            case Part::Head:
                if (!readHead()) return _state;
                break;
            case Part::Length:
            case Part::UntilClose: {
                // With a length, 10 bytes still due and 4 pending take 4 and leave 6 for later
                // calls; bytes past the length stay pending and are not read.
                const size_t take = _part == Part::Length ? std::min(_remaining, _pending.size()) : _pending.size();
                if (!appendBody(take)) return _state;
                if (_part == Part::Length) {
                    _remaining -= take;
                    if (_remaining == 0) return _state = State::Done;
                }
                return _state;
            }
            case Part::ChunkSize:
                if (!readChunkSize()) return _state;
                break;
            case Part::ChunkData: {
                const size_t take = std::min(_remaining, _pending.size());
                if (!appendBody(take)) return _state;
                _remaining -= take;
                // A chunk may arrive in pieces, so the part stays ChunkData until its count
                // reaches zero.
                if (_remaining > 0) return _state;
                _part = Part::ChunkEnd;
                break;
            }
            case Part::ChunkEnd:
                // The chunk's size does not count the line break after its data, and the two bytes
                // of that break may arrive in separate calls.
                if (_pending.size() < 2) return _state;
                if (_pending.compare(0, 2, "\r\n") != 0) return fail("a chunk of the answer is not closed");
                _pending.erase(0, 2);
                _part = Part::ChunkSize;
                break;
            case Part::Trailer:
                if (!readTrailer()) return _state;
                return _state = State::Done;
        }
    }
}

HttpAnswerReader::State HttpAnswerReader::peerClosed() {
    if (_state != State::Reading) return _state;
    if (_part == Part::UntilClose) return _state = State::Done;
    // After an interim answer _status is no longer 0, so a close at that point counts as an early
    // end.
    return fail(_part == Part::Head && _status == 0 && _pending.empty() ? "the server closed without answering"
                                                                         : "the answer ended early");
}

bool HttpAnswerReader::appendBody(size_t bytes) {
    // Tested before anything is copied, so the body never grows past the cap; a body of exactly
    // the cap passes.
    if (_body.size() + bytes > _maxBody) {
        _tooLarge = true;
        fail("answer larger than " + std::to_string(_maxBody) + " bytes refused");
        return false;
    }
    _body.append(_pending, 0, bytes);
    _pending.erase(0, bytes);
    return true;
}

bool HttpAnswerReader::readHead() {
    const size_t end = _pending.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (_pending.size() > maxHeadBytes) fail("the answer's headers are too long");
        return false;
    }
    // Keeps the line break of the last header line, so the search for each line's end below
    // succeeds. "HTTP/1.1 200 OK" with no headers has end 15 and a head of 17 characters, and the
    // header loop does not run.
    const std::string_view head(_pending.data(), end + 2);
    const size_t lineEnd = head.find("\r\n");
    const std::string_view statusLine = head.substr(0, lineEnd);
    // The code sits at positions 9 to 11, which the minimum of 12 characters guarantees; the minor
    // version at position 7 is not checked.
    const auto status = statusLine.size() >= 12 && statusLine.substr(0, 7) == "HTTP/1." && statusLine[8] == ' '
                            ? number<long>(statusLine.substr(9, 3), 10)
                            : std::nullopt;
    if (!status || *status < 100 || *status > 999) {
        fail("not an HTTP answer");
        return false;
    }

    std::optional<size_t> length;
    bool chunked = false;
    for (size_t at = lineEnd + 2; at < head.size();) {
        const size_t next = head.find("\r\n", at);
        const std::string_view line = head.substr(at, next - at);
        at = next + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string_view value = trim(line.substr(colon + 1));
        if (name == "transfer-encoding") {
            chunked = lower(value).find("chunked") != std::string::npos;
        } else if (name == "content-length") {
            const auto parsed = number<size_t>(value, 10);
            // A repeated length is accepted only when it agrees with the first, since two
            // different ones would leave the body's end undecided.
            if (!parsed || (length && *length != *parsed)) {
                fail("the answer's length is not readable");
                return false;
            }
            length = parsed;
        }
    }
    _pending.erase(0, end + 4);
    _status = *status;
    // _part is still Head, so feed() goes straight on to parse the next head, whose status
    // replaces this one.
    if (_status < 200) return true;  // an interim answer: the real head follows
    // These answers have no body by definition, whatever length their headers announce.
    if (_status == 204 || _status == 304) {
        _state = State::Done;
        return false;
    }
    // Chunked framing wins when a length is given as well.
    if (chunked) {
        _part = Part::ChunkSize;
    } else if (length) {
        if (*length > _maxBody) {
            // The body is still empty, so the cap check fails before any byte moves, and it sets
            // _tooLarge as well as the error.
            appendBody(*length);  // refuses at once
            return false;
        }
        _remaining = *length;
        _part = Part::Length;
        if (_remaining == 0) {
            _state = State::Done;
            return false;
        }
    } else {
        _part = Part::UntilClose;
    }
    return true;
}

bool HttpAnswerReader::readChunkSize() {
    const size_t end = _pending.find("\r\n");
    if (end == std::string::npos) {
        if (_pending.size() > maxLineBytes) fail("a chunk of the answer has no readable size");
        return false;
    }
    std::string_view line(_pending.data(), end);
    // Anything after a semicolon is an extension and is ignored: "1a;x=y" reads as 1a, which is 26
    // bytes.
    line = trim(line.substr(0, line.find(';')));
    const auto size = number<size_t>(line, 16);
    if (!size) {
        fail("a chunk of the answer has no readable size");
        return false;
    }
    _pending.erase(0, end + 2);
    _remaining = *size;
    _part = _remaining == 0 ? Part::Trailer : Part::ChunkData;
    return true;
}

// The trailer's fields are not used; it ends with an empty line.
bool HttpAnswerReader::readTrailer() {
    for (;;) {
        // Lines are erased as they complete, so the size limit applies to what is left unfinished.
        // "X: 1" followed by an empty line gives end 4, then end 0, which finishes the trailer.
        const size_t end = _pending.find("\r\n");
        if (end == std::string::npos) {
            if (_pending.size() > maxHeadBytes) fail("the answer's trailer is too long");
            return false;
        }
        _pending.erase(0, end + 2);
        if (end == 0) return true;
    }
}

}  // namespace engine
