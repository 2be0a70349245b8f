// Fuzzes the web client's answer reader with any bytes from the peer, cut in two where the first byte says:
// it finishes or fails with a reason, never holds a body above its cap, and the cut changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/HttpAnswerReader.h"

namespace {

struct Outcome {
    engine::HttpAnswerReader::State state;
    long status;
    std::string body, error;
};

Outcome read(std::string_view first, std::string_view second) {
    engine::HttpAnswerReader reader(1024);
    reader.feed(first);
    reader.feed(second);
    const auto state = reader.peerClosed();
    return {state, reader.status(), reader.takeBody(), reader.error()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = size == 0 ? 0 : data[0] % size;
    const Outcome whole = read(bytes, {});
    const Outcome split = read(bytes.substr(0, cut), bytes.substr(cut));
    if (whole.state == engine::HttpAnswerReader::State::Reading) __builtin_trap();  // the close ends every answer
    if (whole.state == engine::HttpAnswerReader::State::Failed && whole.error.empty()) __builtin_trap();
    if (whole.body.size() > 1024) __builtin_trap();
    if (whole.state != split.state || whole.status != split.status || whole.body != split.body ||
        whole.error != split.error)
        __builtin_trap();
    return 0;
}
