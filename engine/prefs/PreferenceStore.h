// The engine's persistent preference store: typed values by key, read from memory, saved once per frame.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PrefDatabase.h"
#include "engine/prefs/PrefFrame.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefWriter;

enum class PrefType { None, Int, Float, String };

// Reading a key as another type than it holds gives the fallback. The writes of one frame reach the
// file together in one transaction on a background thread; a crash loses at most uncommitted frames.
// When the file cannot be written (read-only, locked, full disk) the game plays on from memory, the
// writes are kept and retried, and the save-trouble handler hears of it once each time saving stops working.
// A file that cannot be read at all is never written in this run; a damaged one gives back what it still can.
class PreferenceStore {
public:
    // Where a key's entry sits, or that it has none, kept by a caller that comes back to the same key many times
    // a frame (a balance): the calls that take one search again only once keys were added or deleted since.
    class Place {
        PrefMap::iterator _at;        // the end of the table: the key has no entry
        std::uint64_t _reshapes = 0;  // the store's count of added and deleted keys when looked for; 0: never
        friend class PreferenceStore;
    };

    explicit PreferenceStore(std::filesystem::path file, PrefOpenOptions options = {});  // empty path: memory only
    ~PreferenceStore();                                    // commits pending writes, joins the writer
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    // The text a key holds, without a copy; null when the key is absent or holds another type. Valid until
    // the next write to the store.
    const std::string* findString(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);  // a non-finite value is refused with a log line
    void setString(std::string_view key, std::string_view value);
    // The same through a kept place; a changed text is written into the one the key holds.
    const std::string* findString(std::string_view key, Place& place);
    int getInt(std::string_view key, int fallback, Place& place);
    void setString(std::string_view key, std::string_view value, Place& place);
    void setInt(std::string_view key, int value, Place& place);
    bool hasKey(std::string_view key) const;
    PrefType typeOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    std::vector<std::string> keys() const;  // sorted

    void commitFrame();  // called by the engine once at the end of every frame: hands this frame's writes to the writer
    // commitFrame(), then blocks until the writer has tried to commit everything; true when it is all on disk
    // (always for a memory-only store).
    bool flush();
    // Runs `then` on the main thread, from a later commitFrame, once every change made so far is on disk (true)
    // or an attempt to write them failed (false). Never blocks; a memory-only store answers true at once.
    void whenDurable(std::function<void(bool durable)> then);
    // Callers of whenDurable still waiting for their answer.
    size_t durableWaits() const { return _durableWaits.size(); }
    const std::filesystem::path& file() const;
    // Counts the changes made to the values (writes of another value, deletions): while it stands, no value
    // changed, so a caller may rely on what it last read.
    std::uint64_t changes() const { return _changes; }
    // Frames whose writes went to the writer so far (frames without writes are not counted).
    std::uint64_t framesHandedOver() const { return _framesHandedOver; }

    // False while writes cannot reach the file; problem() then says why.
    bool saving() const;
    std::string problem() const;
    // Runs on the main thread, from commitFrame, when saving stops working (again).
    void setSaveTroubleHandler(std::function<void(const std::string& problem)> handler);
    // Set when the file was damaged at start: where it was moved and how many of its values were kept.
    bool recovered() const { return !_opened.aside.empty(); }
    const PrefOpenReport& openReport() const { return _opened; }

private:
    template <class T>
    const T* find(std::string_view key) const;
    void set(std::string_view key, PrefValue value);
    PrefMap::iterator locate(std::string_view key, Place& place);
    // Counts a change and keeps it for the writer; the value is made only for a store that has one.
    template <class MakeValue>
    void noteChange(std::string_view key, MakeValue makeValue);
    // Writes a text into the entry that holds one; false when the entry holds another type.
    bool rewriteText(PrefMap::iterator at, std::string_view key, std::string_view value);
    void handOver();  // this frame's writes to the writer
    void answerDurableWaits();

    struct DurableWait {
        std::uint64_t frame;  // the writer's frame count that must be on disk
        std::function<void(bool)> then;
    };

    std::filesystem::path _file;
    PrefMap _values;
    std::uint64_t _changes = 0;
    std::uint64_t _reshapes = 1;  // keys added or deleted: kept places found before are searched for again
    PrefFrame _pending;
    bool _changedInMemory = false;  // a memory-only store's values changed this frame
    std::unique_ptr<PrefWriter> _writer;  // null when nothing is saved
    std::string _openProblem;             // set when the file exists but cannot be used at all
    PrefOpenReport _opened;
    std::function<void(const std::string&)> _onSaveTrouble;
    bool _troubleReported = false;
    std::uint64_t _framesHandedOver = 0;  // frames with writes given to the writer
    std::vector<DurableWait> _durableWaits;
    Logger _log{"PreferenceStore"};
};

}  // namespace engine
