// Whether a text left in English in another language is allowed: names, same-spelt words, numbers.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// Numbers, amounts and units ("0/80", "x2", "20s") read the same everywhere: a text is words once it holds two
// letters in a row.
inline bool hasWords(const std::string& text) {
    int run = 0;
    for (const unsigned char c : text) {
        run = std::isalpha(c) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// The words of a text without its numbers: "Target  2000" is "Target".
inline std::string withoutNumbers(const std::string& text) {
    std::string words;
    for (const unsigned char c : text) {
        if (std::isdigit(c)) continue;
        if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
        words += static_cast<char>(c);
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// tests/app/desktop/KeptInEnglish.txt: brand names for every language, and words spelt the same in the languages
// listed after a tab.
class KeptInEnglish {
public:
    KeptInEnglish() {
        const char* source = std::getenv("BRIXEL_SOURCE_DIR");
        std::ifstream file(std::filesystem::path(source ? source : BRIXEL_SOURCE_DIR) / "tests/app/desktop/KeptInEnglish.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') continue;
            const auto tab = line.find('\t');
            std::set<std::string> languages;
            if (tab != std::string::npos) {
                std::istringstream names(line.substr(tab + 1));
                for (std::string name; names >> name;) languages.insert(name);
            }
            _entries[line.substr(0, tab)] = languages;
        }
        loaded = !_entries.empty();
    }
    // True when `shown`, the same text as in English, may stay so in `language`.
    bool allows(const std::string& shown, std::string_view language) const {
        return !hasWords(shown) || listed(shown, language) || listed(withoutNumbers(shown), language);
    }
    bool loaded = false;

private:
    bool listed(const std::string& english, std::string_view language) const {
        const auto entry = _entries.find(english);
        return entry != _entries.end() && (entry->second.empty() || entry->second.count(std::string(language)) > 0);
    }
    std::map<std::string, std::set<std::string>> _entries;
};

}  // namespace testsupport
