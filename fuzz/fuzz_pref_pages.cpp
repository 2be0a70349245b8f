// Fuzzes the page-by-page reading of a damaged preference file. The first byte splits the rest: below 128, that
// many times 64 bytes of file followed by its write-ahead log; otherwise all of it is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/prefs/PrefSalvage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t rest = size - 1;
    const size_t split = data[0] < 128 ? std::min(rest, static_cast<size_t>(data[0]) * 64) : rest;
    const std::vector<unsigned char> main(data + 1, data + 1 + split), wal(data + 1 + split, data + size);
    const engine::PrefMap rows = engine::salvagePrefPages(main, wal);
    // Every row needs at least a few bytes of the input: nothing comes back that it could not hold.
    if (rows.size() > size) __builtin_trap();
    return 0;
}
