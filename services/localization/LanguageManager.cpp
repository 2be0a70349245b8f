// Translation lookups with English fallback, and the stored language choice.
#include "services/localization/LanguageManager.h"

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "services/messaging/MessageCenter.h"

namespace ToolUtil {

// Answers text and image lookups for one current language and keeps that choice in the
// preferences. Texts come from a table loaded at most once, the compact file first and the JSON
// asset second. With neither, the table stays without rows and lookups give back their keys.
// SetLanguage changes the language and then broadcasts, so listeners can look their texts up again
// at once.
LanguageManager& LanguageManager::Instance() { return engine::Engine::current().singleton<LanguageManager>(); }

LanguageManager::LanguageManager() : LanguageManager(engine::Engine::current()) {}

LanguageManager::LanguageManager(engine::Engine& engine) : _engine(engine) {}

void LanguageManager::loadTable() {
    if (_tableRead) return;
    // Set before any reading, so a missing or broken table is tried and logged once, not on every
    // lookup.
    _tableRead = true;
    if (loadCompactTable()) return;
    const auto text = engine::Resources::of(_engine).text(kTablePath);
    if (!text) {
        _log.line("translation table \"", kTablePath, "\" is missing: every text shows its English key");
        return;
    }
    std::string error;
    const auto table = parseExcelManager(*text, error);
    if (!table) {
        _log.line("translation table \"", kTablePath, "\" is unreadable (", error,
                  "): every text shows its English key");
        return;
    }
    // Building with kLanguageCount columns gives every LanguageType value a column, even where the
    // asset's rows are shorter.
    _table = LanguageTable::fromRows(table->_dataArray, kLanguageCount);
}

bool LanguageManager::loadCompactTable() {
    const auto& resources = engine::Resources::of(_engine);
    std::error_code ignored;
    // An absent compact file is a normal case and falls through to the JSON without a log line.
    // Only a file that exists but can't be used is reported below.
    if (!std::filesystem::is_regular_file(resources.root() / (std::string(kCompactTablePath) + ".bytes"), ignored))
        return false;
    auto bytes = resources.text(kCompactTablePath);
    // Stays as the logged reason when no bytes come back; otherwise read() replaces it on failure.
    std::string error = "not readable";
    if (bytes) {
        if (auto table = LanguageTable::read(std::move(*bytes), error)) {
            _table = std::move(*table);
            return true;
        }
    }
    _log.line("translation table \"", kCompactTablePath, "\" is unreadable (", error, "): reading \"", kTablePath,
              "\" instead");
    return false;
}

// Not a plain getter: a valid stored value overwrites _languageKey. A stored 25 is outside the 18
// languages, so it is logged and the current language stays.
LanguageType LanguageManager::languageType() {
    auto& prefs = _engine.prefs();
    if (prefs.hasKey(kLanguageKey)) {
        if (const auto stored = languageFromInt(prefs.getInt(kLanguageKey, -1)))
            _languageKey = *stored;
        else
            _log.line("stored language ", prefs.getInt(kLanguageKey, -1), " is unknown; keeping ", nameOf(_languageKey));
    }
    return _languageKey;
}

// The order is the contract: the member and the preference are both written before the dispatch,
// because listeners read languageKey() from inside their handlers. The message goes out even when
// the language is the same as before.
void LanguageManager::SetLanguage(LanguageType language) {
    _languageKey = language;
    _log.line("language ", nameOf(language));
    _engine.prefs().setInt(kLanguageKey, static_cast<int>(language));
    Voltrel::MessageCenter::DispatchMessage(Voltrel::CashOutInfo::AmendInitLanguageTool);
}

std::string LanguageManager::GetTextByKey(std::string_view key) {
    std::string candidate(key);
    // An English row's first cell is its key, so English reads the same with or without the table.
    if (_languageKey != LanguageType::En) loadTable();
    // A short row reads as an empty cell rather than running off its end.
    if (const auto cell = _table.find(key, static_cast<size_t>(_languageKey))) candidate = std::string(*cell);
    // Reached by an empty cell or an empty key; an unknown key keeps the candidate it started with
    // and isn't logged.
    if (candidate.empty()) {
        _log.line("-----------LanguageManager--------------------------");
        _log.line(key, " = null !!!!!!!!!!!!!!!!!!!!!!");
        _log.line("-----------LanguageManager--------------------------");
        return std::string(key);
    }
    return candidate;
}

// Looks the text up first, so the star is searched for in the translation, not in the key. "Win *
// coins" with "50" gives "Win 50 coins".
std::string LanguageManager::GetTextByKey(std::string_view key, std::string_view value) {
    const std::string text = GetTextByKey(key);
    const auto star = text.find('*');
    if (star == std::string::npos) {
        _log.line("-----------------------------LanguageManager--------------------------");
        _log.line(key, " * null !!!!!!!!!!!!!!!!!!!!!!", text);
        return std::string(key);
    }
    const auto secondStar = text.find('*', star + 1);
    // The tail ends at a second star: "a*b*c" with "X" gives "aXb".
    const auto tail = secondStar == std::string::npos ? text.substr(star + 1) : text.substr(star + 1, secondStar - star - 1);
    return text.substr(0, star) + std::string(value) + tail;
}

// Checks the disk for the file with its extension but returns the path without it. In German,
// "Flag" tries "Imgs/De/Flag", then "Imgs/En/Flag"; an empty string means neither exists.
std::string LanguageManager::GetResObj(std::string_view key, std::string_view extension) const {
    const auto& root = engine::Resources::of(_engine).root();
    const auto exists = [&](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::is_regular_file(root / (path + std::string(extension)), ignored);
    };
    const std::string own = "Imgs/" + std::string(nameOf(_languageKey)) + "/" + std::string(key);
    if (exists(own)) return own;
    const std::string english = "Imgs/En/" + std::string(key);
    return exists(english) ? english : std::string();
}

}  // namespace ToolUtil
