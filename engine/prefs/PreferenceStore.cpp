// Preference store front: the in-memory table and this frame's changes, handed to the writer thread.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PrefDatabase.h"
#include "engine/prefs/PrefWriter.h"

#include <cmath>
#include <exception>

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file, PrefOpenOptions options) : _file(std::move(file)) {
    if (_file.empty()) return;
    // Read once at start-up, before the first frame: every later read is served from memory.
    auto database = PrefDatabase::open(_file, _values, options, _opened);
    if (!database && _opened.unreadable) {
        // Writing over a file that could not be read would replace whatever progress it holds.
        _openProblem = "cannot read " + _file.string();
        return;
    }
    // Without a database the writer creates the file once it can, from the changes held meanwhile.
    if (database) _log.line("loaded ", _values.size(), " keys from ", _file);
    _writer = std::make_unique<PrefWriter>(_file, std::move(database));
}

PreferenceStore::~PreferenceStore() { handOver(); }

template <class T>
const T* PreferenceStore::find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

// A memory-only store has no writer to hand the changes to: only that the frame has some is kept.
template <class MakeValue>
void PreferenceStore::noteChange(std::string_view key, MakeValue makeValue) {
    ++_changes;
    if (_file.empty()) _changedInMemory = true;
    else assignByView(_pending.changes, key, makeValue());
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    const int* value = find<int>(key);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const float* value = find<float>(key);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const std::string* value = find<std::string>(key);
    return value ? *value : std::string(fallback);
}

const std::string* PreferenceStore::findString(std::string_view key) const { return find<std::string>(key); }

void PreferenceStore::setInt(std::string_view key, int value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        _log.line("refused to store ", value, " under \"", key, "\": not a finite number");
        return;
    }
    set(key, value);
}

// A key that already holds a text is compared and written in place, without building a value first.
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    const auto at = _values.lower_bound(key);
    if (at != _values.end() && at->first == key && rewriteText(at, key, value)) return;
    set(key, std::string(value));
}

void PreferenceStore::set(std::string_view key, PrefValue value) {
    // Setting the value a key already holds (type included) changes nothing, on disk either.
    // One search serves the check and the write: credits set a value many times a frame.
    const auto held = _values.lower_bound(key);
    const bool present = held != _values.end() && held->first == key;
    if (present && held->second == value) return;
    noteChange(key, [&] { return value; });
    if (present) {
        held->second = std::move(value);
    } else {
        _values.emplace_hint(held, std::string(key), std::move(value));
        ++_reshapes;
    }
}

PrefMap::iterator PreferenceStore::locate(std::string_view key, Place& place) {
    if (place._reshapes == _reshapes) return place._at;
    place._at = _values.find(key);
    place._reshapes = _reshapes;
    return place._at;
}

const std::string* PreferenceStore::findString(std::string_view key, Place& place) {
    const auto at = locate(key, place);
    return at == _values.end() ? nullptr : std::get_if<std::string>(&at->second);
}

int PreferenceStore::getInt(std::string_view key, int fallback, Place& place) {
    const auto at = locate(key, place);
    const int* value = at == _values.end() ? nullptr : std::get_if<int>(&at->second);
    return value ? *value : fallback;
}

void PreferenceStore::setString(std::string_view key, std::string_view value, Place& place) {
    const auto at = locate(key, place);
    if (at != _values.end() && rewriteText(at, key, value)) return;
    set(key, std::string(value));
}

bool PreferenceStore::rewriteText(PrefMap::iterator at, std::string_view key, std::string_view value) {
    std::string* held = std::get_if<std::string>(&at->second);
    if (!held) return false;
    if (*held == value) return true;
    noteChange(key, [value] { return PrefValue(std::string(value)); });
    held->assign(value.data(), value.size());
    return true;
}

void PreferenceStore::setInt(std::string_view key, int value, Place& place) {
    const auto at = locate(key, place);
    int* held = at == _values.end() ? nullptr : std::get_if<int>(&at->second);
    if (!held) return setInt(key, value);
    if (*held == value) return;
    noteChange(key, [value] { return PrefValue(value); });
    *held = value;
}

bool PreferenceStore::hasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

PrefType PreferenceStore::typeOf(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return PrefType::None;
    constexpr PrefType byIndex[] = {PrefType::Int, PrefType::Float, PrefType::String};
    return byIndex[it->second.index()];
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    ++_reshapes;
    ++_changes;
    assignByView(_pending.changes, key, std::nullopt);
}

void PreferenceStore::deleteAll() {
    _values.clear();
    ++_reshapes;
    ++_changes;
    _pending = PrefFrame{.clearAll = true, .changes = {}};
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> names;
    names.reserve(_values.size());
    for (const auto& entry : _values) names.push_back(entry.first);
    return names;
}

void PreferenceStore::handOver() {
    if (_pending.empty() && !_changedInMemory) return;
    ++_framesHandedOver;
    _changedInMemory = false;
    if (_writer) _writer->submit(std::move(_pending));
    _pending = {};
}

void PreferenceStore::commitFrame() {
    handOver();
    answerDurableWaits();
    const bool troubled = !saving();
    if (troubled == _troubleReported || (troubled && !_onSaveTrouble)) return;
    _troubleReported = troubled;
    if (!troubled) return;
    try {
        _onSaveTrouble(problem());
    } catch (const std::exception& e) {
        _log.line("the save-trouble handler failed: ", e.what());
    }
}

bool PreferenceStore::flush() {
    commitFrame();
    if (_file.empty()) return true;
    return _writer && _writer->waitUntilWritten();
}

void PreferenceStore::whenDurable(std::function<void(bool durable)> then) {
    if (!then) return;
    if (_file.empty()) return then(true);
    if (!_writer) return then(false);
    // This frame's changes go with the next hand-over, so that is the frame to wait for.
    _durableWaits.push_back({_framesHandedOver + (_pending.empty() ? 0 : 1), std::move(then)});
}

void PreferenceStore::answerDurableWaits() {
    if (_durableWaits.empty() || !_writer) return;
    const PrefWriter::Progress progress = _writer->progress();
    std::vector<DurableWait> waiting = std::move(_durableWaits);
    _durableWaits.clear();
    std::vector<DurableWait> answered;
    for (DurableWait& wait : waiting) {
        if (progress.durable >= wait.frame || progress.attempted >= wait.frame) answered.push_back(std::move(wait));
        else _durableWaits.push_back(std::move(wait));
    }
    // Answers may make changes and ask again: they join the next frame's round.
    for (DurableWait& wait : answered) {
        try {
            wait.then(progress.durable >= wait.frame);
        } catch (const std::exception& e) {
            _log.line("a durable-write answer failed: ", e.what());
        }
    }
}

bool PreferenceStore::saving() const { return _file.empty() || (_writer && !_writer->failing()); }

std::string PreferenceStore::problem() const {
    if (saving()) return {};
    return _writer ? _writer->lastError() : _openProblem;
}

void PreferenceStore::setSaveTroubleHandler(std::function<void(const std::string& problem)> handler) {
    _onSaveTrouble = std::move(handler);
}

const std::filesystem::path& PreferenceStore::file() const { return _file; }

}  // namespace engine
