// Translation lookups with English fallback, and the stored language choice.
#include "services/localization/LanguageManager.h"

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "services/messaging/MessageCenter.h"

namespace ToolUtil {

LanguageManager& LanguageManager::Instance() { return engine::Engine::current().singleton<LanguageManager>(); }

LanguageManager::LanguageManager() : LanguageManager(engine::Engine::current()) {}

LanguageManager::LanguageManager(engine::Engine& engine) : _engine(engine) {}

void LanguageManager::loadTable() {
    if (_tableRead) return;
    _tableRead = true;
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
    for (const auto& row : table->_dataArray)
        if (!row.Items.empty()) _rows.emplace(row.Items[0], row);
}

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
    if (const auto row = _rows.find(key); row != _rows.end()) {
        const auto column = static_cast<size_t>(_languageKey);
        // A short row reads as an empty cell rather than running off its end.
        candidate = column < row->second.Items.size() ? row->second.Items[column] : std::string();
    }
    if (candidate.empty()) {
        _log.line("-----------LanguageManager--------------------------");
        _log.line(key, " = null !!!!!!!!!!!!!!!!!!!!!!");
        _log.line("-----------LanguageManager--------------------------");
        return std::string(key);
    }
    return candidate;
}

std::string LanguageManager::GetTextByKey(std::string_view key, std::string_view value) {
    const std::string text = GetTextByKey(key);
    const auto star = text.find('*');
    if (star == std::string::npos) {
        _log.line("-----------------------------LanguageManager--------------------------");
        _log.line(key, " * null !!!!!!!!!!!!!!!!!!!!!!", text);
        return std::string(key);
    }
    const auto secondStar = text.find('*', star + 1);
    const auto tail = secondStar == std::string::npos ? text.substr(star + 1) : text.substr(star + 1, secondStar - star - 1);
    return text.substr(0, star) + std::string(value) + tail;
}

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
