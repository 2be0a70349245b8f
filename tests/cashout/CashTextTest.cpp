// Amount formatting of the wallet and dialogs.
#include <gtest/gtest.h>

#include "cashout/CashText.h"

namespace {

using Voltrel::CashOut::CashText;

// Checks amount formatting against a table: type 1 shows zero for negatives and cuts large amounts
// to three digits without rounding, so 987654321 gives 987M, while type 2 keeps eight decimals.
TEST(CashText, FormatsAndAbbreviatesAmounts) {
    const struct {
        double cash;
        int type;
        const char* text;
    } cases[] = {{0, 1, "0"},           {-3, 1, "0"},           {5, 1, "5.00"},        {99999.99, 1, "99999.99"},
                 {100000, 1, "100K"},   {123456.78, 1, "123K"}, {1000000, 1, "1M"},    {1234567.89, 1, "1.23M"},
                 {12345678, 1, "12.3M"}, {987654321, 1, "987M"}, {0.00012345, 2, "0.00012345"},
                 {1234.5, 2, "1,234.50000000"}};
    for (const auto& c : cases) EXPECT_EQ(CashText::ShowCashText(c.cash, 2, c.type), c.text) << c.cash;
}

// Forty digits exceed every suffix, so the input must come back unchanged.
TEST(CashText, HugeAmountsBeyondTheLastSuffixStayWhole) {
    EXPECT_EQ(CashText::NumFormat(std::string(40, '9') + ".00"), std::string(40, '9') + ".00");
}

}  // namespace
