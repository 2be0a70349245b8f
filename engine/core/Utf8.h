// Walking UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Decodes the code point at `at` and moves `at` past it; malformed bytes decode as U+FFFD one byte at a time.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace engine
