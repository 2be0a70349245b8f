// Protocol word splitting with quotes and backslash escapes inside quotes.
#include "app/headless/SplitCommand.h"

#include <utility>

namespace app {

// Walks the line once, gathering characters in word and moving it to words at unquoted whitespace
// or at the end. The flags quoted and inWord carry the state from one character to the next.
std::optional<std::vector<std::string>> splitCommand(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '\\' && i + 1 < line.size()) word += line[++i];
            else if (ch == '"') quoted = false;
            else word += ch;
        } else if (ch == '"') {
            // Marking the word as begun here makes "" yield an empty word; a"b c"d yields the one
            // word ab cd.
            quoted = inWord = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace app
