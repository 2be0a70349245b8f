// Preference store behaviour: typed reads, persistence across reopen, and recovery from unreadable files.
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefTestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <variant>

namespace {

using engine::PreferenceStore;
using engine::PrefType;
using engine::PrefValue;
using namespace std::string_literals;

// Runs a PreferenceStore through scratch files and checks what a second store on the same path
// reads back. One table of typed values feeds the round-trip tests: a helper writes each item with
// the setter for its type, and another reads it through every getter. Most tests close the first
// store by leaving an inner scope before reopening; those that keep it open call flush first,
// since only then must the file be complete. The last part plants an unreadable file and watches
// both the folder and the log.
struct Written {
    std::string key;
    PrefValue value;
};

// The held alternative picks the setter at compile time. Anything that is neither int nor float
// falls to setString, so a new alternative in PrefValue needs its own branch here.
void write(PreferenceStore& store, const Written& item) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) store.setInt(item.key, value);
            else if constexpr (std::is_same_v<T, float>) store.setFloat(item.key, value);
            else store.setString(item.key, value);
        },
        item.value);
}

// Every getter gives the written value for its own type and the fallback for the others.
void expectReadsBack(const PreferenceStore& store, const Written& item) {
    SCOPED_TRACE("key \"" + item.key + "\"");
    // get_if gives null for an alternative that is not held, so one of these pointers is set and
    // the expectations below use it to choose between value and fallback.
    const int* asInt = std::get_if<int>(&item.value);
    const float* asFloat = std::get_if<float>(&item.value);
    const std::string* asString = std::get_if<std::string>(&item.value);
    EXPECT_TRUE(store.hasKey(item.key));
    EXPECT_EQ(store.typeOf(item.key), asInt ? PrefType::Int : asFloat ? PrefType::Float : PrefType::String);
    // The fallbacks -77, 7.5f and "fallback" appear nowhere in kValues, so a fallback cannot pass
    // for a stored value. The text "42" must give -77 here, not 42.
    EXPECT_EQ(store.getInt(item.key, -77), asInt ? *asInt : -77);
    // Compared as bits because -0.0f == 0.0f holds: a store that lost the sign would pass a plain
    // float comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(item.key, 7.5f)),
              std::bit_cast<std::uint32_t>(asFloat ? *asFloat : 7.5f));
    EXPECT_EQ(store.getString(item.key, "fallback"), asString ? *asString : "fallback");
}

// Edge values for each type. The s suffix keeps the full length of literals with a NUL inside, so
// "a\0b"s has three characters; without it the string would end at "a".
const std::vector<Written> kValues = {
    {"zero", 0},
    {"int max", std::numeric_limits<int>::max()},
    {"int min", std::numeric_limits<int>::min()},
    {"tenth", 0.1f},
    {"negative zero", -0.0f},
    {"float max", std::numeric_limits<float>::max()},
    {"denormal", std::numeric_limits<float>::denorm_min()},
    {"empty string", ""s},
    {"utf-8", "Dénia ✓ 宝箱"s},
    {"embedded nul", "a\0b"s},
    {"digits", "42"s},
    {"'; DROP TABLE prefs; --", "x') ; --"s},
    {"", "empty key"s},
    {"key\0with nul"s, 5},
};

class PreferenceStoreTest : public PrefTestDir {};

TEST_F(PreferenceStoreTest, ValuesReadBackExactlyAndOnlyAsTheirOwnType) {
    {
        PreferenceStore store(file());
        for (const Written& item : kValues) write(store, item);
        // A second loop, after all writes, so that a key overwriting another one shows up. Nothing
        // has been committed yet, so pending values must already be readable.
        for (const Written& item : kValues) expectReadsBack(store, item);
        EXPECT_FALSE(store.hasKey("missing"));
        EXPECT_EQ(store.typeOf("missing"), PrefType::None);
        EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
    }
    // The first store was neither flushed nor given a commitFrame, so its destructor has to save
    // the open frame.
    PreferenceStore reopened(file());
    for (const Written& item : kValues) expectReadsBack(reopened, item);
    std::vector<std::string> keys = reopened.keys();
    // An equal count shows that no keys were merged or cut short, including the empty one and the
    // one with a NUL.
    EXPECT_EQ(keys.size(), kValues.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(PreferenceStoreTest, MemoryOnlyStoreKeepsValuesWithoutAFile) {
    PreferenceStore store({});
    for (const Written& item : kValues) write(store, item);
    // With no file to take the values, a flush must still leave them readable.
    store.flush();
    for (const Written& item : kValues) expectReadsBack(store, item);
    EXPECT_TRUE(store.file().empty());
}

TEST_F(PreferenceStoreTest, FlushCommitsEverythingWhileTheStoreStaysOpen) {
    PreferenceStore store(file());
    // Far more frames than the writer can commit one by one, so queued frames get merged.
    for (int frame = 1; frame <= 2000; ++frame) {
        store.setInt("frame", frame);
        store.setString("check", std::to_string(frame));
        // Seven keys take turns, so merged frames must keep the latest write of each key, not just
        // the last frame: 2000 % 7 is 5 and 1999 % 7 is 4, which gives the values expected below.
        store.setFloat("frame" + std::to_string(frame % 7), static_cast<float>(frame) / 3.0f);
        store.commitFrame();
    }
    store.setInt("unfinished frame", 1);  // not yet handed over: flush must include it
    store.flush();

    // Opened while the first store is still alive, so the values come from flush and not from the
    // destructor's save.
    PreferenceStore other(file());
    EXPECT_EQ(other.getInt("frame"), 2000);
    EXPECT_EQ(other.getString("check"), "2000");
    EXPECT_EQ(other.getFloat("frame5"), 2000.0f / 3.0f);
    EXPECT_EQ(other.getFloat("frame4"), 1999.0f / 3.0f);
    EXPECT_EQ(other.getInt("unfinished frame"), 1);
    EXPECT_EQ(other.keys(), store.keys());
}

TEST_F(PreferenceStoreTest, DeletesAndTypeChangesPersistInFrameOrder) {
    {
        PreferenceStore store(file());
        for (const char* key : {"a", "b", "c"}) store.setInt(key, 1);
        store.flush();
        store.deleteKey("b");
        store.setString("a", "now text");
        // Deleting an absent key must neither fail nor leave an entry behind.
        store.deleteKey("never written");
    }
    {
        PreferenceStore store(file());
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        // The fallback shows that the old int did not survive beside the new text.
        EXPECT_EQ(store.getInt("a", -1), -1);
        EXPECT_EQ(store.getString("a"), "now text");
        // Within one frame: a write before deleteAll is gone, one after it stays.
        store.setInt("before", 1);
        store.deleteAll();
        store.setInt("after", 2);
        store.commitFrame();
        // Delete and write share a frame, and the later one wins. Applied the other way round,
        // "after" would be missing on reopening.
        store.deleteKey("after");
        store.setInt("after", 3);
    }
    PreferenceStore store(file());
    EXPECT_EQ(store.keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(store.getInt("after"), 3);
}

TEST_F(PreferenceStoreTest, SettingTheHeldValueAgainCommitsNothingButATypeChangeDoes) {
    {
        PreferenceStore store(file());
        store.setInt("level", 3);
        store.setString("name", "x");
        store.commitFrame();
        // Taken as a baseline, so the checks below count only the frames that follow.
        const auto handed = store.framesHandedOver();
        store.setInt("level", 3);
        store.setString("name", "x");
        store.commitFrame();
        EXPECT_EQ(store.framesHandedOver(), handed) << "a frame of repeated values has nothing to save";
        store.setInt("level", 4);
        store.setInt("level", 3);  // back to the held value within the frame: still a change to save
        store.setFloat("name", 1.5f);
        store.commitFrame();
        // Three writes in one frame raise the counter by one, as it counts frames and not values.
        EXPECT_EQ(store.framesHandedOver(), handed + 1);
    }
    PreferenceStore store(file());
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_EQ(store.typeOf("name"), PrefType::Float);
}

// A kept place is only a shortcut: reads and writes through it behave as the plain calls, also once its key was
// deleted, written again, retyped or the table around it changed, and the writes reach the file.
TEST_F(PreferenceStoreTest, WritesThroughAKeptPlaceActAsPlainOnesWhateverHappensToTheKey) {
    {
        PreferenceStore store(file());
        PreferenceStore::Place text, count;
        // A lookup that finds nothing must leave the place usable, since the next line writes
        // through it.
        EXPECT_EQ(store.findString("balance", text), nullptr);
        store.setString("balance", "1.5", text);
        store.setInt("count", 1, count);
        store.commitFrame();
        const auto handed = store.framesHandedOver();
        const auto changes = store.changes();
        store.setString("balance", "1.5", text);
        store.setInt("count", 1, count);
        store.setString("balance", "1.5");
        store.commitFrame();
        EXPECT_EQ(store.framesHandedOver(), handed) << "rewriting the held values saves nothing";
        EXPECT_EQ(store.changes(), changes) << "and changes nothing";
        store.setInt("count", 2, count);
        // Written without the place, so later calls through text must work on an entry changed
        // behind their back.
        store.setString("balance", "1.25");
        EXPECT_EQ(store.changes(), changes + 2);
        for (int i = 0; i < 20; ++i) store.setInt("other" + std::to_string(i), i);  // the table grows around them
        store.setString("balance", "a longer text than the one before", text);
        EXPECT_EQ(store.getString("balance"), "a longer text than the one before");
        store.setString("balance", "2", text);
        const auto beforeDeletion = store.changes();
        store.deleteKey("balance");
        EXPECT_EQ(store.changes(), beforeDeletion + 1);
        EXPECT_EQ(store.findString("balance", text), nullptr);
        // Deleting "balance" must not disturb the place kept for its neighbour.
        EXPECT_EQ(store.getInt("count", -1, count), 2);
        store.setInt("balance", 7);  // another type under the same key: not a text
        EXPECT_EQ(store.findString("balance", text), nullptr);
        store.setString("balance", "3", text);
        EXPECT_EQ(store.typeOf("balance"), PrefType::String);
        store.setString("count", "x");
        EXPECT_EQ(store.getInt("count", -1, count), -1);
        store.setInt("count", 5, count);
        // Empties the table under both places at once; the writes that follow must create the
        // entries anew. It also removes the twenty "other" keys, which is why only two keys are
        // expected at the end.
        store.deleteAll();
        EXPECT_EQ(store.getInt("count", -1, count), -1);
        store.setString("balance", "4", text);
        store.setInt("count", 6, count);
        EXPECT_EQ(*store.findString("balance", text), "4");
    }
    PreferenceStore store(file());
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"balance", "count"}));
    EXPECT_EQ(store.getString("balance"), "4");
    EXPECT_EQ(store.getInt("count"), 6);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefusedAndTheStoredValueStays) {
    PreferenceStore store(file());
    store.setFloat("speed", 1.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        store.setFloat("speed", bad);
        // "fresh" has no earlier value, so a refused write must not create the key either.
        store.setFloat("fresh", bad);
    }
    store.flush();
    PreferenceStore reopened(file());
    EXPECT_EQ(reopened.getFloat("speed"), 1.5f);
    EXPECT_FALSE(reopened.hasKey("fresh"));
}

// Collects log lines written while it lives.
class LogCapture {
public:
    // The observer captures this, so the object has to stay where it was built; the mutex member
    // already rules out copying. Members are initialised in declaration order, so _id comes last
    // and the mutex and the list exist before the first line can arrive.
    LogCapture() : _id(engine::Log::addObserver([this](const std::string& line) {
                       std::lock_guard lock(_mutex);
                       _lines.push_back(line);
                   })) {}
    ~LogCapture() { engine::Log::removeObserver(_id); }

    // Returns copies, so the result can be used after the lock is released while other threads go
    // on logging.
    std::vector<std::string> linesWith(const std::string& text) {
        std::lock_guard lock(_mutex);
        std::vector<std::string> found;
        for (const std::string& line : _lines)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    int _id;
};

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes are the same on every run: they start 0, 138, 25 and repeat after 251. The largest
// product, 4999 * 7919, still fits an int.
void writeGarbage(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
}

struct BadFile {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class PreferenceStoreBadFileTest : public PrefTestDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferenceStoreBadFileTest, IsMovedAsideWithALogLineAndTheStoreStartsFromWhatItStillHolds) {
    const std::filesystem::path path = file();
    GetParam().make(path);
    // Read before the store opens, because opening moves the file away.
    const std::string original = contents(path);
    std::filesystem::path aside = path;
    // Appends to the file name; operator/ would make a path inside it instead.
    aside += ".corrupt-1";

    LogCapture log;
    {
        PreferenceStore store(path);
        EXPECT_TRUE(store.keys().empty());
        store.setInt("fresh", 9);
    }
    std::vector<std::string> lines = log.linesWith(aside.string());
    ASSERT_EQ(lines.size(), 1u);
    // The path is also a prefix of the name it was moved to, so the closing quote is what proves
    // that the line names the original file itself.
    EXPECT_NE(lines[0].find(path.string() + "\""), std::string::npos) << lines[0];
    EXPECT_EQ(contents(aside), original);

    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("fresh"), 9);
    // Still one line after reopening: the file written in its place was accepted as sound.
    EXPECT_EQ(log.linesWith(".corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreBadFileTest,
                         ::testing::Values(BadFile{"Garbage", writeGarbage}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
