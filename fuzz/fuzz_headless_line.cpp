// Fuzzes the headless protocol's line splitter: words quoted back and joined must split into the same words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/headless/SplitCommand.h"

namespace {

std::string quoted(const std::string& word) {
    std::string text = "\"";
    for (char ch : word) {
        if (ch == '"' || ch == '\\') text += '\\';
        text += ch;
    }
    return text + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto words = app::splitCommand(line);
    if (!words) return 0;
    std::string again;
    for (const auto& word : *words) again += (again.empty() ? "" : " ") + quoted(word);
    if (app::splitCommand(again) != words) __builtin_trap();
    return 0;
}
