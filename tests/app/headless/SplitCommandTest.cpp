// Protocol word splitting.
#include <gtest/gtest.h>

#include "app/headless/SplitCommand.h"

using app::splitCommand;
using Words = std::vector<std::string>;

// Spaces separate words, quotes hold spaces inside one word, and outer spaces, the quotes
// themselves and a trailing carriage return are dropped.
TEST(ProtocolWords, SplitOnSpacesAndGroupQuotes) {
    EXPECT_EQ(*splitCommand("  tap   //Scene1_btn "), (Words{"tap", "//Scene1_btn"}));
    EXPECT_EQ(*splitCommand("clock set \"2026-01-01 08:00:00\""), (Words{"clock", "set", "2026-01-01 08:00:00"}));
    EXPECT_EQ(*splitCommand("pref set string k \"say \\\"hi\\\"\""), (Words{"pref", "set", "string", "k", "say \"hi\""}));
    EXPECT_EQ(*splitCommand("pref set string k \"\""), (Words{"pref", "set", "string", "k", ""}));
    EXPECT_EQ(*splitCommand("advance 1\r"), (Words{"advance", "1"}));
    // An unclosed quote gives no result at all, not the words read before it.
    EXPECT_FALSE(splitCommand("clock set \"2026-01-01").has_value());
}
