// Module store: values are text-compatible with earlier installs, so balances read back across starts.
#include "reward/store/QivStore.h"

#include "reward/store/QivNumberText.h"

namespace QivNS {

std::string QivStore::fullKey(std::string_view name) { return std::string(keyPrefix) + std::string(name); }

int QivStore::GetInt(std::string_view name, int defaultValue) const {
    return _prefs.getInt(fullKey(name), defaultValue);
}

void QivStore::SetInt(std::string_view name, int value) {
    const std::string key = fullKey(name);
    _prefs.setInt(key, value);
    registerKey(key, Integer);
}

void QivStore::AddInt(std::string_view name, int value) { SetInt(name, GetInt(name, 0) + value); }

std::string QivStore::GetString(std::string_view name, std::string_view defaultValue) const {
    return _prefs.getString(fullKey(name), defaultValue);
}

void QivStore::SetString(std::string_view name, std::string_view value) {
    const std::string key = fullKey(name);
    _prefs.setString(key, value);
    registerKey(key, String);
}

void QivStore::SetUnlisted(std::string_view name, std::string_view value) { _prefs.setString(fullKey(name), value); }

void QivStore::DeleteUnlisted(std::string_view name) { _prefs.deleteKey(fullKey(name)); }

std::map<std::string, std::string> QivStore::GetUnlisted(std::string_view namePrefix) const {
    std::map<std::string, std::string> values;
    const std::string start = fullKey(namePrefix);
    for (const std::string& key : _prefs.keys())
        if (key.starts_with(start) && _prefs.typeOf(key) == engine::PrefType::String)
            values.emplace(key.substr(keyPrefix.size()), _prefs.getString(key));
    return values;
}

namespace {

// The writer never groups digits, so a lone comma can only be a decimal point written under another culture.
std::optional<double> readDecimalText(std::string text) {
    if (auto value = ParseDecimal(text)) return value;
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return std::nullopt;
    text[comma] = '.';
    return ParseDecimal(text);
}

}  // namespace

std::optional<double> QivStore::storedDouble(const std::string& key) const {
    if (_prefs.typeOf(key) != engine::PrefType::String) return std::nullopt;
    const std::string text = _prefs.getString(key);
    auto value = readDecimalText(text);
    if (!value) keepUnreadable(key, text);
    return value;
}

void QivStore::keepUnreadable(const std::string& key, const std::string& text) const {
    if (!_kept.insert(key + "#" + text).second) return;
    const std::string backup = key + std::string(UNREADABLE_SUFFIX);
    const std::string earlier = _prefs.getString(backup);
    // Earlier backups stay: a second unreadable text is added on its own line.
    if (earlier != text && !earlier.starts_with(text + "\n") && earlier.find("\n" + text) == std::string::npos)
        _prefs.setString(backup, earlier.empty() ? text : earlier + "\n" + text);
    _log.line("unreadable double under ", key, ": \"", text, "\", kept under ", backup);
    if (_unreadableReport) _unreadableReport(key, text);
}

double QivStore::GetDouble(std::string_view name, double defaultValue) const {
    const std::string key = fullKey(name);
    if (!_prefs.hasKey(key)) return defaultValue;
    return storedDouble(key).value_or(defaultValue);
}

void QivStore::SetDouble(std::string_view name, double value) {
    const std::string key = fullKey(name);
    if (_prefs.hasKey(key)) storedDouble(key);  // secures an unreadable old text before it is replaced
    _prefs.setString(key, FormatDouble(value));
    registerKey(key, Double);
}

void QivStore::AddDouble(std::string_view name, double value) { SetDouble(name, GetDouble(name, 0) + value); }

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
        const std::string key = entry.substr(0, entry.rfind('#'));
        if (!key.empty() && values.find(key) == values.end()) return false;
    }
    return true;
}

void QivStore::registerKey(const std::string& key, TypeCode code) {
    _log.line("add key ", key);
    const std::string entry = key + "#" + std::to_string(code) + ",";
    std::string registry = _prefs.getString(ALL_KEYS);
    // Match whole entries only: a plain substring test would treat "QIV_a#1," as present
    // inside "QIV_x_QIV_a#1," and never list the shorter key.
    const bool present = registry.starts_with(entry) || registry.find("," + entry) != std::string::npos;
    if (present) return;
    registry += entry;
    _prefs.setString(ALL_KEYS, registry);
    _log.line("save ", ALL_KEYS, " ", registry);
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
        switch (*code) {
            case Integer: values[key] = std::to_string(_prefs.getInt(key)); break;
            case String: values[key] = _prefs.getString(key); break;
            case Float: values[key] = FormatFloat(_prefs.getFloat(key)); break;
            case Double: values[key] = _prefs.getString(key, "0"); break;
            default: break;
        }
    }
    return values;
}

}  // namespace QivNS
