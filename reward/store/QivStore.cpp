// Module store: values are text-compatible with earlier installs, so balances read back across starts.
#include "reward/store/QivStore.h"

#include "reward/store/QivNumberText.h"

#include <cmath>

namespace QivNS {

// Keeps typed values in the preference store under prefixed keys and, except for the unlisted
// ones, lists each key with its type code in one registry text. KeyOf turns a name into an index
// into _held, whose entry carries the full key, its place, the last parsed double and the look at
// which the key was found listed. Setters write the value, then call registerKey; doubles go
// through readDouble first, so that an unreadable old text is dealt with before it is replaced.
// The preference store's change count links the two steps: ownWrite moves _registryCheckedAt past
// the module's own writes, which spares registerKey a comparison of the whole registry.
QivKeyText QivStore::fullKey(std::string_view name) { return {keyPrefix, name}; }

template <class Write>
void QivStore::ownWrite(std::string_view key, Write write) {
    // Has to be taken before the write, which itself moves the change count.
    const bool known = _registryCheckedAt == _prefs.changes();
    write();
    // With the count at 10 and the registry checked at 10, a write that moves the count to 11
    // takes the mark along. Had the check been at 9, the mark stays and the next registerKey
    // compares the text. A write to the registry itself must leave the mark behind, since it
    // changes the very text being vouched for.
    if (known && key != ALL_KEYS) _registryCheckedAt = _prefs.changes();
}

QivStore::Key QivStore::KeyOf(std::string_view name) const {
    Key key;
    if (const auto known = _keys.find(name); known != _keys.end()) {
        key._index = known->second;
        return key;
    }
    // The size before the append is the new entry's index. Entries are not removed, so indexes
    // handed out earlier stay good, but the append can move the vector: a Held& must not be used
    // after KeyOf has met a new name.
    key._index = _held.size();
    _held.emplace_back().key = std::string_view(fullKey(name));
    _keys.emplace(std::string(name), key._index);
    return key;
}

int QivStore::GetInt(Key key, int defaultValue) const {
    Held& entry = held(key);
    return _prefs.getInt(entry.key, defaultValue, entry.place);
}

void QivStore::SetInt(Key key, int value) {
    Held& entry = held(key);
    ownWrite(entry.key, [&] { _prefs.setInt(entry.key, value, entry.place); });
    // Listed after the value is written, because IsWhole rejects a save whose registry names a key
    // without a value.
    registerKey(key, Integer);
}

void QivStore::AddInt(Key key, int value) { SetInt(key, GetInt(key, 0) + value); }

int QivStore::GetInt(std::string_view name, int defaultValue) const { return GetInt(KeyOf(name), defaultValue); }
void QivStore::SetInt(std::string_view name, int value) { SetInt(KeyOf(name), value); }
void QivStore::AddInt(std::string_view name, int value) { AddInt(KeyOf(name), value); }

std::string QivStore::GetString(std::string_view name, std::string_view defaultValue) const {
    Held& entry = held(KeyOf(name));
    const std::string* text = _prefs.findString(entry.key, entry.place);
    // A stored empty text is returned as it is; the default stands in only when no text is found.
    return text ? *text : std::string(defaultValue);
}

void QivStore::SetString(std::string_view name, std::string_view value) {
    const Key key = KeyOf(name);
    Held& entry = held(key);
    ownWrite(entry.key, [&] { _prefs.setString(entry.key, value, entry.place); });
    registerKey(key, String);
}

// Bypasses ownWrite, so the next registerKey compares the registry text once more, finds it equal
// and keeps the current look.
void QivStore::SetUnlisted(std::string_view name, std::string_view value) { _prefs.setString(fullKey(name), value); }

void QivStore::DeleteUnlisted(std::string_view name) { _prefs.deleteKey(fullKey(name)); }

std::map<std::string, std::string> QivStore::GetUnlisted(std::string_view namePrefix) const {
    std::map<std::string, std::string> values;
    const QivKeyText start = fullKey(namePrefix);
    // The scan goes by prefix and string type and does not consult the registry, so the prefix
    // must be one that listed names do not share. "pending_credit_" finds "QIV_pending_credit_3"
    // and returns it as "pending_credit_3".
    for (const std::string& key : _prefs.keys())
        if (key.starts_with(std::string_view(start)) && _prefs.typeOf(key) == engine::PrefType::String)
            values.emplace(key.substr(keyPrefix.size()), _prefs.getString(key));
    return values;
}

namespace {

// The writer never groups digits, so a lone comma can only be a decimal point written under another culture.
std::optional<double> readDecimalText(std::string_view text) {
    if (auto value = ParseDecimal(text)) return value;
    const auto comma = text.find(',');
    // "1,5" goes on to be read as 1.5, while "1,2,3" and "1,234.5" are refused because more than
    // one separator leaves the decimal point in doubt.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(text);
    pointed[comma] = '.';
    return ParseDecimal(pointed);
}

}  // namespace

std::optional<double> QivStore::readDouble(Key key, const std::string& text) const {
    Held& entry = held(key);
    if (entry.number && entry.number->text == text) return entry.number->value;
    const auto value = readDecimalText(text);
    if (!value) {
        // Copies: the report may write to the store, which can move `text` and the entry.
        keepUnreadable(std::string(entry.key), std::string(text));
        return std::nullopt;
    }
    if (entry.number) {
        entry.number->text.assign(text);
        entry.number->value = *value;
    } else {
        entry.number = Number{text, *value};
    }
    return value;
}

void QivStore::keepUnreadable(const std::string& key, const std::string& text) const {
    // The pair is noted before the report runs, so a report that reads the same value again
    // returns here instead of recursing.
    if (!_kept.insert(key + "#" + text).second) return;
    const std::string backup = key + std::string(UNREADABLE_SUFFIX);
    const std::string earlier = _prefs.getString(backup);
    // Earlier backups stay: a second unreadable text is added on its own line.
    if (earlier != text && !earlier.starts_with(text + "\n") && earlier.find("\n" + text) == std::string::npos)
        _prefs.setString(backup, earlier.empty() ? text : earlier + "\n" + text);
    _log.line("unreadable double under ", key, ": \"", text, "\", kept under ", backup);
    if (_unreadableReport) _unreadableReport(key, text);
}

double QivStore::GetDouble(Key key, double defaultValue) const {
    Held& entry = held(key);
    const std::string* text = _prefs.findString(entry.key, entry.place);
    if (!text) return defaultValue;
    return readDouble(key, *text).value_or(defaultValue);
}

void QivStore::SetDouble(Key key, double value) {
    Held& entry = held(key);
    // Secures an unreadable old text before it is replaced.
    if (const std::string* old = _prefs.findString(entry.key, entry.place)) readDouble(key, *old);
    // writeDouble looks the entry up again: a report run by readDouble may have added names and
    // moved _held.
    writeDouble(key, value);
}

// One read of the old text serves both the sum and securing it: a credit is the hottest write.
void QivStore::AddDouble(Key key, double value) {
    Held& entry = held(key);
    const std::string* old = _prefs.findString(entry.key, entry.place);
    // An absent or unreadable value counts as 0. Adding 2 to "1,5" stores 3.5; adding 2 to "abc"
    // stores 2.
    const double current = old ? readDouble(key, *old).value_or(0) : 0;
    writeDouble(key, current + value);
}

double QivStore::GetDouble(std::string_view name, double defaultValue) const {
    return GetDouble(KeyOf(name), defaultValue);
}
void QivStore::SetDouble(std::string_view name, double value) { SetDouble(KeyOf(name), value); }
void QivStore::AddDouble(std::string_view name, double value) { AddDouble(KeyOf(name), value); }

void QivStore::writeDouble(Key key, double value) {
    const NumberText text(value);
    Held& entry = held(key);
    ownWrite(entry.key, [&] { _prefs.setString(entry.key, text.view(), entry.place); });
    // The shortest text of a finite value reads back as exactly that value.
    if (!std::isfinite(value)) {
        // Without a cached number, the next read has to parse the stored text.
        entry.number.reset();
    } else if (entry.number) {
        entry.number->text.assign(text.view());
        entry.number->value = value;
    } else {
        entry.number = Number{std::string(text.view()), value};
    }
    registerKey(key, Double);
}

// Hands the writes to the preference writer without waiting: the main thread never blocks on the disk.
void QivStore::Save() { _prefs.commitFrame(); }

bool QivStore::IsWhole(const engine::PrefMap& values) {
    const auto registry = values.find(ALL_KEYS);
    const std::string* entries = registry == values.end() ? nullptr : std::get_if<std::string>(&registry->second);
    if (!entries) return false;
    // Entries are "key#type," one after another.
    for (std::size_t start = 0; start < entries->size();) {
        const std::size_t comma = entries->find(',', start);
        const std::string entry = entries->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? entries->size() : comma + 1;
        // Cutting at the last '#' allows a '#' inside the key: "QIV_a#b#1" yields "QIV_a#b".
        const std::string key = entry.substr(0, entry.rfind('#'));
        if (!key.empty() && values.find(key) == values.end()) return false;
    }
    return true;
}

void QivStore::registerKey(Key key, TypeCode code) {
    Held& entry = held(key);
    _log.line("add key ", entry.key);
    static const std::string none;
    const std::string* stored = _prefs.findString(ALL_KEYS, _registryPlace);
    const std::string& registry = stored ? *stored : none;
    if (_registryCheckedAt != _prefs.changes()) {
        // A changed text starts a new look, which makes every entry's listedInLook stale at once
        // without visiting the entries.
        if (registry != _registrySeen) {
            _registrySeen = registry;
            ++_registryLook;
        }
        _registryCheckedAt = _prefs.changes();
    }
    // Looks start at 1 and a new entry holds 0, so a key's first registration in a run always
    // searches the text.
    if (entry.listedInLook == _registryLook && entry.listedAs == code) return;
    const std::string listed = entry.key + "#" + std::to_string(code) + ",";
    // Match whole entries only: a plain substring test would treat "QIV_a#1," as present
    // inside "QIV_x_QIV_a#1," and never list the shorter key.
    const bool present = registry.starts_with(listed) || registry.find("," + listed) != std::string::npos;
    if (present) {
        entry.listedAs = code;
        entry.listedInLook = _registryLook;
        return;
    }
    // The entry is not marked as listed here. The next write of this key sees a changed registry,
    // starts a new look and finds the key by search; writes after that return early.
    _prefs.setString(ALL_KEYS, registry + listed, _registryPlace);
    _log.line("save ", ALL_KEYS, " ", *_prefs.findString(ALL_KEYS));
}

std::map<std::string, std::string> QivStore::GetAll() const {
    std::map<std::string, std::string> values;
    const std::string registry = _prefs.getString(ALL_KEYS);
    size_t start = 0;
    while (start < registry.size()) {
        size_t comma = registry.find(',', start);
        if (comma == std::string::npos) comma = registry.size();
        const std::string_view entry(registry.data() + start, comma - start);
        start = comma + 1;
        const auto hash = entry.rfind('#');
        if (hash == std::string_view::npos) continue;
        const std::string key(entry.substr(0, hash));
        const auto code = ParseInteger(entry.substr(hash + 1));
        if (!code) continue;
        // A key written under two types is listed twice, and the later entry overwrites the
        // earlier one in the map.
        switch (*code) {
            case Integer: values[key] = std::to_string(_prefs.getInt(key)); break;
            case String: values[key] = _prefs.getString(key); break;
            case Float: values[key] = FormatFloat(_prefs.getFloat(key)); break;
            // Doubles are stored as text, so the stored text is returned without being parsed.
            case Double: values[key] = _prefs.getString(key, "0"); break;
            default: break;
        }
    }
    return values;
}

}  // namespace QivNS
