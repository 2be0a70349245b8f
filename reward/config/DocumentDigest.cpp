// SHA-256 through OpenSSL's one-shot digest.
#include "reward/config/DocumentDigest.h"

#include <openssl/evp.h>

namespace QivNS {

std::string DescribeDocument(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::string description = std::to_string(text.size()) + " bytes";
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return description;
    static constexpr char hex[] = "0123456789abcdef";
    description += ", sha256 ";
    for (unsigned int i = 0; i < length; ++i) {
        description += hex[digest[i] >> 4];
        description += hex[digest[i] & 0xF];
    }
    return description;
}

}  // namespace QivNS
