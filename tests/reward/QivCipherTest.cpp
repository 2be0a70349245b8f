// Transport framing against vectors made once with `openssl enc -aes-128-ecb -K <hex key> -base64 -A`.
#include <gtest/gtest.h>

#include "reward/transport/QivCipher.h"

namespace QivNS {
namespace {

// Checks QivCipher against known pairs of plain text and Base64 in both directions, then against
// input it has to turn down. Create yields a cipher for a usable key, and Decrypt yields the text
// or an empty result, so failures are seen without exceptions.
struct Vector {
    const char* key;
    const char* plain;
    const char* base64;
};

// Padding is always added: the empty text still fills one block of 16 bytes (24 Base64
// characters), and a text of exactly 16 bytes takes two (44 characters).
const Vector vectors[] = {
    {"0123456789abcdef", "", "N3Ii4GGpJMWRzZwn6hY+1A=="},
    {"0123456789abcdef", "hello", "Z0x+8454yr2c7JwSWCOmOQ=="},
    {"0123456789abcdef", "0123456789abcdef", "cnJ+iB7c/QEApxhoeQm1ZTdyIuBhqSTFkc2cJ+oWPtQ="},
    {"0123456789abcdef", "{\"isSuccess\":true,\"msg\":\"\xc3\xa9\"}", "6JhYLq5+G+Ls0PNIpyFNOLygfXRQcCrXf5RP+ZoWLKY="},
    {"Brixel-Test-Key!", "{\"timestamp\":1600000000123}", "OwIYtFR69uITk0dSzeHAHxq/4wJsEQTopVqHoYEMl5A="},
};

TEST(QivCipher, MatchesTheOpensslCommandLine) {
    for (const Vector& v : vectors) {
        const auto cipher = QivCipher::Create(v.key);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->Encrypt(v.plain), v.base64) << v.plain;
        EXPECT_EQ(cipher->Decrypt(v.base64), v.plain) << v.plain;
    }
}

TEST(QivCipher, OnlySixteenCharacterKeysAreUsable) {
    // 15 and 17 characters sit on either side of the accepted length.
    for (const char* key : {"", "short", "0123456789abcde", "0123456789abcdef0"}) EXPECT_FALSE(QivCipher::Create(key)) << key;
}

TEST(QivCipher, BrokenOrForeignAnswersFailCleanly) {
    const auto cipher = QivCipher::Create("0123456789abcdef");
    std::string tampered = "cnJ+iB7c/QEApxhoeQm1ZTdyIuBhqSTFkc2cJ+oWPtQ=";
    tampered[30] = tampered[30] == 'A' ? 'B' : 'A';  // last block: padding no longer checks out
    const char* answers[] = {
        "<html><body>502 Bad Gateway</body></html>",
        "not base64!",
        "Z0x+8454yr2c7JwSWCOmOQ=",    // length not a multiple of four
        "Z0x+8454yr2c7JwSWCOmOQ===",  // too much padding
        "Z0x+8454yr2c7Jw",            // truncated
        "aGVsbG8=",                   // Base64, but not a whole cipher block
        "",
    };
    for (const char* answer : answers) EXPECT_FALSE(cipher->Decrypt(answer)) << answer;
    // A damaged block can by chance end in valid padding, so the check asks only that the original
    // text does not come back.
    EXPECT_NE(cipher->Decrypt(tampered), std::optional<std::string>("0123456789abcdef"));
    EXPECT_FALSE(QivCipher::Create("Brixel-Test-Key!")->Decrypt("Z0x+8454yr2c7JwSWCOmOQ=="));
}

TEST(QivCipher, DecodeToleratesTheLineEndServersAppend) {
    const auto cipher = QivCipher::Create("0123456789abcdef");
    // The line end is dropped before decoding; otherwise the length would not be a multiple of
    // four.
    EXPECT_EQ(cipher->Decrypt("Z0x+8454yr2c7JwSWCOmOQ==\r\n"), "hello");
}

}  // namespace
}  // namespace QivNS
