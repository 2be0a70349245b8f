// SHA-256 through OpenSSL's one-shot digest.
#include "reward/config/DocumentDigest.h"

#include <openssl/evp.h>

namespace QivNS {

std::string DocumentSha256(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits;
    for (unsigned int i = 0; i < length; ++i) {
        digits += hex[digest[i] >> 4];
        digits += hex[digest[i] & 0xF];
    }
    return digits;
}

std::string DescribeDocument(std::string_view text) {
    std::string description = std::to_string(text.size()) + " bytes";
    const std::string digest = DocumentSha256(text);
    return digest.empty() ? description : description + ", sha256 " + digest;
}

}  // namespace QivNS
