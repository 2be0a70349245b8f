// SHA-256 through OpenSSL's deprecated block functions: the one-shot SHA256() and EVP digests fetch from a
// provider, which loads OpenSSL's default provider (see QivCipher).
#define OPENSSL_SUPPRESS_DEPRECATED
#include "reward/config/DocumentDigest.h"

#include <openssl/sha.h>

namespace QivNS {

std::string DocumentSha256(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, text.data(), text.size());
    SHA256_Final(digest, &context);
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits;
    for (unsigned int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
        digits += hex[digest[i] >> 4];
        digits += hex[digest[i] & 0xF];
    }
    return digits;
}

std::string DescribeDocument(std::string_view text) {
    return std::to_string(text.size()) + " bytes, sha256 " + DocumentSha256(text);
}

}  // namespace QivNS
