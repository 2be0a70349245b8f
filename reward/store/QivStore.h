// Typed module values under "QIV_" keys in the preference store, with a registry of every key written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/store/QivKeyText.h"

namespace QivNS {

class QivStore {
public:
    static constexpr std::string_view keyPrefix = "QIV_";
    static constexpr std::string_view ALL_KEYS = "QIV_all_keys";
    // A double whose text cannot be read is copied to its key + this suffix before anything overwrites it.
    static constexpr std::string_view UNREADABLE_SUFFIX = "_unreadable";

    using UnreadableReport = std::function<void(const std::string& key, const std::string& text)>;

    explicit QivStore(engine::PreferenceStore& prefs) : _prefs(prefs) {}

    // A name the module comes back to many times a frame (a balance, a counter), looked up once: the calls that
    // take one neither build its key nor search for it. Good for the life of the store that gave it.
    class Key {
        Key() = default;  // only KeyOf makes one
        std::size_t _index = 0;
        friend class QivStore;
    };
    Key KeyOf(std::string_view name) const;

    int GetInt(Key key, int defaultValue) const;
    void SetInt(Key key, int value);
    void AddInt(Key key, int value);
    double GetDouble(Key key, double defaultValue) const;
    void SetDouble(Key key, double value);
    void AddDouble(Key key, double value);

    int GetInt(std::string_view name, int defaultValue) const;
    void SetInt(std::string_view name, int value);
    void AddInt(std::string_view name, int value);

    std::string GetString(std::string_view name, std::string_view defaultValue) const;
    void SetString(std::string_view name, std::string_view value);

    // Also reads a comma as the decimal point ("1,5"). Other unreadable text reads as the default, after it has
    // been copied to the backup key, logged and reported (once per key and text in a run).
    double GetDouble(std::string_view name, double defaultValue) const;
    void SetDouble(std::string_view name, double value);
    void AddDouble(std::string_view name, double value);

    // Values that come and go one key each (a pending credit): left out of the registry, so a damaged save is
    // not judged incomplete for a key deleted on purpose; they share the prefix, so they go with the others.
    void SetUnlisted(std::string_view name, std::string_view value);
    void DeleteUnlisted(std::string_view name);
    // Name (without the prefix) -> text of every such value whose name starts with `namePrefix`.
    std::map<std::string, std::string> GetUnlisted(std::string_view namePrefix) const;

    void SetUnreadableReport(UnreadableReport report) { _unreadableReport = std::move(report); }

    void Save();  // commits to the preference writer; the write itself runs off the main thread

    // Full key -> value text for every registered key.
    std::map<std::string, std::string> GetAll() const;

    // Whether `values` (read back from a damaged save) hold the registry and every key it lists: the module's
    // values are only used together.
    static bool IsWhole(const engine::PrefMap& values);

private:
    enum TypeCode { Integer = 1, String = 2, Float = 3, Double = 4 };

    // A double as last read or written under a key, with the text it came from.
    struct Number {
        std::string text;
        double value = 0;
    };

    // What the store keeps about one name it was asked for.
    struct Held {
        std::string key;  // the full key
        engine::PreferenceStore::Place place;
        // Balances are read far more often than they change. The number serves only while the stored text is
        // still the one it came from, so a write from outside the module (a restored save, "pref set") is seen.
        std::optional<Number> number;
        // The type code the key was found listed with in the registry text, and which look at the registry
        // that was: a key written again needs no search while the registry is the one seen then.
        TypeCode listedAs = Integer;
        std::uint64_t listedInLook = 0;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    static QivKeyText fullKey(std::string_view name);
    Held& held(Key key) const { return _held[key._index]; }
    void registerKey(Key key, TypeCode code);
    // nullopt for text that is not a number; the value of a readable one.
    std::optional<double> readDouble(Key key, const std::string& text) const;
    void keepUnreadable(const std::string& key, const std::string& text) const;
    // Runs one of the module's own writes to `key`: a registry known unchanged before it stays so after it.
    template <class Write>
    void ownWrite(std::string_view key, Write write);
    // Writes a double whose old text has been secured.
    void writeDouble(Key key, double value);

    engine::PreferenceStore& _prefs;
    UnreadableReport _unreadableReport;
    mutable std::set<std::string> _kept;  // key + text already backed up this run
    mutable std::vector<Held> _held;      // by Key
    mutable std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> _keys;  // name -> Key
    engine::PreferenceStore::Place _registryPlace;
    std::string _registrySeen;
    // The preference store's count of changes when the registry text was last compared with `_registrySeen`,
    // carried past the module's own writes to other keys: while it holds, the registry is the text seen, and a
    // credit is spared comparing the whole registry.
    static constexpr std::uint64_t kNeverChecked = ~std::uint64_t{0};
    std::uint64_t _registryCheckedAt = kNeverChecked;
    std::uint64_t _registryLook = 1;  // counts the registry texts seen, one for each change found
    engine::Logger _log{"QivStore"};
};

}  // namespace QivNS
