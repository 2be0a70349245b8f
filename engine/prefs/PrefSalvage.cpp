// The SQLite file format as far as the preference table needs it: index b-tree pages (a WITHOUT ROWID table)
// holding two-column records, their overflow chains, and the write-ahead log's committed frames.
#include "engine/prefs/PrefSalvage.h"

#include "engine/prefs/PrefPageSize.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

// Far beyond any save of ours: a larger file is not read into memory.
constexpr std::uintmax_t kLargestFile = 64u << 20;
constexpr std::uint64_t kLargestValue = 16u << 20;
constexpr unsigned char kIndexLeaf = 0x0a;
constexpr unsigned char kIndexInterior = 0x02;  // its cells hold rows too, each after a child page number
constexpr std::size_t kFileHeader = 100;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;

// Returns nothing for a file that is missing, empty, over the limit or cut short while being read;
// a missing log thus simply adds no frames.
Bytes readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kLargestFile) return {};
    Bytes bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return {};
    return bytes;
}

std::uint64_t bigEndian(const unsigned char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return value;
}

// SQLite's variable-length integer: 1 to 9 bytes.
bool varint(const unsigned char*& at, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const unsigned char byte = *at++;
        // The ninth byte gives all its eight bits, eight times seven plus eight making 64.
        if (i == 8) {
            value = value << 8 | byte;
            return true;
        }
        // Seven bits per byte, the top bit saying that another follows: 0x81 0x00 gives 128.
        value = value << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

// The current image of every page: the main file's, replaced by the log's committed frames in order.
class PageImages {
public:
    PageImages(const Bytes& main, const Bytes& wal, std::size_t pageSize) {
        // Pages count from 1: with 512-byte pages, page 3 starts at byte 1024. A page cut off at
        // the end of the file is left out.
        for (std::size_t n = 0; (n + 1) * pageSize <= main.size(); ++n) _pages[static_cast<std::uint32_t>(n + 1)] = &main[n * pageSize];
        if (wal.size() < kWalHeader) return;
        const std::uint64_t magic = bigEndian(wal.data(), 4);
        if ((magic != 0x377f0682 && magic != 0x377f0683) || bigEndian(wal.data() + 8, 4) != pageSize) return;
        // Holds the frames since the last commit, the later image of a page replacing the earlier;
        // frames after the last commit stay here and are dropped with it.
        std::map<std::uint32_t, const unsigned char*> pending;
        for (std::size_t at = kWalHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
            const unsigned char* frame = &wal[at];
            // A frame with other salts belongs to an older round of the log.
            if (std::memcmp(frame + 8, wal.data() + 16, 8) != 0) break;
            const auto number = static_cast<std::uint32_t>(bigEndian(frame, 4));
            if (number == 0) break;
            pending[number] = frame + kFrameHeader;
            if (bigEndian(frame + 4, 4) == 0) continue;  // not a commit: only counts once one follows
            for (const auto& [page, image] : pending) _pages[page] = image;
            pending.clear();
        }
    }

    const unsigned char* page(std::uint64_t number) const {
        auto it = _pages.find(static_cast<std::uint32_t>(number));
        return number <= UINT32_MAX && it != _pages.end() ? it->second : nullptr;
    }
    const std::map<std::uint32_t, const unsigned char*>& all() const { return _pages; }

private:
    // Points into the two buffers handed to the constructor, which must outlive this object.
    std::map<std::uint32_t, const unsigned char*> _pages;
};

// Reads rows page by page without walking the tree, so a page whose parent is lost still gives its
// rows.
class PageReader {
public:
    PageReader(const PageImages& pages, std::size_t usable) : _pages(pages), _usable(usable) {}

    void readPage(std::uint32_t number, const unsigned char* page, PrefMap& rows) const {
        // Only page 1 starts with the file header; cell offsets on it still count from the page's
        // start.
        const std::size_t header = number == 1 ? kFileHeader : 0;
        const bool interior = page[header] == kIndexInterior;
        if (!interior && page[header] != kIndexLeaf) return;
        const std::size_t cells = static_cast<std::size_t>(bigEndian(page + header + 3, 2));
        const std::size_t pointers = header + (interior ? 12 : 8);
        const std::size_t childNumber = interior ? 4 : 0;
        if (pointers + 2 * cells > _usable) return;
        for (std::size_t i = 0; i < cells; ++i) {
            const std::size_t offset = static_cast<std::size_t>(bigEndian(page + pointers + 2 * i, 2));
            // An offset into the header or pointer array, or past the usable part, costs only this
            // cell.
            if (offset < pointers + 2 * cells || offset + childNumber >= _usable) continue;
            Bytes payload;
            if (cellPayload(page + offset + childNumber, page + _usable, payload)) readRecord(payload, rows);
        }
    }

private:
    bool cellPayload(const unsigned char* cell, const unsigned char* end, Bytes& payload) const {
        std::uint64_t size = 0;
        if (!varint(cell, end, size) || size > kLargestValue) return false;
        const std::uint64_t usable = _usable;
        // The largest payload kept wholly in the page: with 512 usable bytes it is 500 * 64 / 255
        // - 23, or 102.
        const std::uint64_t most = (usable - 12) * 64 / 255 - 23;
        std::uint64_t local = size;
        if (size > most) {
            const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
            // A longer payload is split so that the overflow pages come out full, if the remainder
            // fits here. With 512 usable bytes `least` is 39: 600 bytes keep 39 + 561 % 508 = 92
            // here and fill one page with 508, while 200 bytes would need all 200 here, so 39 stay
            // and 161 go out.
            const std::uint64_t fit = least + (size - least) % (usable - 4);
            local = fit <= most ? fit : least;
        }
        const bool overflows = local < size;
        if (static_cast<std::uint64_t>(end - cell) < local + (overflows ? 4 : 0)) return false;
        payload.assign(cell, cell + local);
        if (!overflows) return true;
        std::uint64_t next = bigEndian(cell + local, 4);
        // A chain can never be longer than the file has pages: that bound also ends any loop.
        for (std::size_t hops = 0; payload.size() < size; ++hops) {
            const unsigned char* page = _pages.page(next);
            if (!page || hops > _pages.all().size()) return false;
            // An overflow page opens with the four-byte number of the next; the rest of its usable
            // part is payload.
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size - payload.size(), usable - 4));
            payload.insert(payload.end(), page + 4, page + 4 + take);
            next = bigEndian(page, 4);
        }
        return true;
    }

    // Takes a record apart into its header of type codes and the body behind it, and adds a row
    // only when both columns read whole. A key already in `rows` keeps its value.
    static void readRecord(const Bytes& payload, PrefMap& rows) {
        const unsigned char* at = payload.data();
        const unsigned char* end = at + payload.size();
        std::uint64_t headerSize = 0;
        if (!varint(at, end, headerSize) || headerSize > payload.size()) return;
        const unsigned char* headerEnd = payload.data() + headerSize;
        std::uint64_t keyType = 0, valueType = 0;
        // The header must end exactly after two type codes, which turns away records of any other
        // column count.
        if (!varint(at, headerEnd, keyType) || !varint(at, headerEnd, valueType) || at != headerEnd) return;
        // Text has odd codes from 13 up, twice its length plus 13: code 23 is a five-byte key.
        if (keyType < 13 || keyType % 2 == 0) return;
        const std::uint64_t keySize = (keyType - 13) / 2;
        const unsigned char* body = headerEnd;
        if (static_cast<std::uint64_t>(end - body) < keySize) return;
        std::string key(reinterpret_cast<const char*>(body), static_cast<std::size_t>(keySize));
        body += keySize;
        const std::uint64_t left = static_cast<std::uint64_t>(end - body);
        static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
        if (valueType >= 1 && valueType <= 6) {
            const int bytes = kIntBytes[valueType];
            if (left < static_cast<std::uint64_t>(bytes)) return;
            // Sign-extend from the stored width.
            const std::uint64_t raw = bigEndian(body, bytes);
            // The stored byte 0xFE is moved up 56 bits, so its top bit becomes the sign, and
            // shifting back down gives -2.
            const int shift = 64 - 8 * bytes;
            const std::int64_t number = static_cast<std::int64_t>(raw << shift) >> shift;
            if (number < INT_MIN || number > INT_MAX) return;
            rows.try_emplace(std::move(key), static_cast<int>(number));
        } else if (valueType == 7) {
            if (left < 8) return;
            const std::uint64_t bits = bigEndian(body, 8);
            double real;
            std::memcpy(&real, &bits, sizeof real);
            rows.try_emplace(std::move(key), static_cast<float>(real));
        } else if (valueType == 8 || valueType == 9) {
            rows.try_emplace(std::move(key), valueType == 9 ? 1 : 0);
        } else if (valueType >= 13 && valueType % 2 == 1) {
            // Nulls and blobs reach no branch and add nothing, as in PrefDatabase::readRow.
            const std::uint64_t size = (valueType - 13) / 2;
            if (left < size) return;
            rows.try_emplace(std::move(key), std::string(reinterpret_cast<const char*>(body), static_cast<std::size_t>(size)));
        }
    }

    const PageImages& _pages;
    std::size_t _usable;
};

PrefMap readWithPageSize(const Bytes& main, const Bytes& wal, std::size_t pageSize, std::size_t reserved) {
    PrefMap rows;
    // Half a page or more reserved is taken as damage; refusing it also keeps the usable size
    // above 256, so the subtractions in cellPayload stay above zero.
    if (reserved >= pageSize / 2) return rows;
    const PageImages pages(main, wal, pageSize);
    const PageReader reader(pages, pageSize - reserved);
    // Pages come in number order, so a key found on two pages keeps the row of the lower one.
    for (const auto& [number, image] : pages.all()) reader.readPage(number, image, rows);
    return rows;
}

}  // namespace

PrefMap salvagePrefPages(const std::filesystem::path& file) {
    std::filesystem::path walFile = file;
    walFile += "-wal";
    return salvagePrefPages(readWhole(file), readWhole(walFile));
}

PrefMap salvagePrefPages(const Bytes& main, const Bytes& wal) {
    if (main.empty() && wal.empty()) return {};
    // The header names the page size unless the damage took it; then the sizes our files use are tried.
    std::vector<std::size_t> sizes{static_cast<std::size_t>(kPrefPageSize), 4096};
    std::size_t reserved = 0;
    if (main.size() >= kFileHeader && std::memcmp(main.data(), "SQLite format 3", 16) == 0) {
        // The two-byte field cannot hold 65536, so 1 stands for it.
        const std::size_t named = bigEndian(&main[16], 2) == 1 ? 65536 : static_cast<std::size_t>(bigEndian(&main[16], 2));
        // A power of two shares no bit with the number below it. The named size goes first, so it
        // wins a tie in the row count below.
        if (named >= 512 && (named & (named - 1)) == 0) sizes.insert(sizes.begin(), named);
        reserved = main[20];
    }
    PrefMap best;
    for (std::size_t size : sizes) {
        PrefMap rows = readWithPageSize(main, wal, size, reserved);
        if (rows.size() > best.size()) best = std::move(rows);
    }
    return best;
}

}  // namespace engine
