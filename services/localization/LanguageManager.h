// The current language and the translation table: texts by English key, images by per-language folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/localization/LanguageTable.h"
#include "services/localization/LanguageType.h"
#include "services/messaging/CashOutInfo.h"

namespace engine {
class Engine;
}

namespace ToolUtil {

class LanguageManager {
public:
    static constexpr std::string_view kLanguageKey = "AmendInitLanguageType";
    static constexpr std::string_view kTablePath = "DataAssets/LanguageConfig";
    // The same table in the form read without parsing ("LanguageTable.bytes"); the JSON is read when it is absent.
    static constexpr std::string_view kCompactTablePath = "DataAssets/LanguageTable";

    // The running engine's manager, created on first use. The table is read when a language other than English
    // is first asked for: English texts are their own keys, so English needs no table.
    static LanguageManager& Instance();

    LanguageManager();
    explicit LanguageManager(engine::Engine& engine);

    // The stored language when there is one (it becomes the current one), else the current one.
    LanguageType languageType();
    LanguageType languageKey() const { return _languageKey; }
    // Makes `language` current, stores it and tells every listener to re-localize.
    void SetLanguage(LanguageType language);

    // The current language's text for `key`; the key itself when the key is unknown or the cell is empty.
    std::string GetTextByKey(std::string_view key);
    // That text with its "*" replaced by `value`; the key unchanged when the text has no "*".
    std::string GetTextByKey(std::string_view key, std::string_view value);

    // Resource path of the current language's image `key`, else the English one, else empty.
    std::string GetImgByKey(std::string_view key) const { return GetResObj(key, ".png"); }
    std::string GetResObj(std::string_view key, std::string_view extension) const;

    size_t rowCount() {
        loadTable();
        return _table.rowCount();
    }

    // Two-letter country of the device, asked when the first language is chosen; "US" until the ad layer sets it.
    void setCountrySource(std::function<std::string()> source) { _countrySource = std::move(source); }
    std::string deviceCountry() const { return _countrySource ? _countrySource() : "US"; }

private:
    void loadTable();  // once
    bool loadCompactTable();

    engine::Engine& _engine;
    LanguageTable _table;  // DicLanguageManager: the first row of each key
    bool _tableRead = false;
    LanguageType _languageKey = LanguageType::En;
    std::function<std::string()> _countrySource;
    engine::Logger _log{"LanguageManager"};
};

}  // namespace ToolUtil
