// AES through OpenSSL's block functions and Base64 through its EVP encoder. The block functions are deprecated in
// favour of EVP ciphers, but an EVP cipher is fetched from a provider: the first use loads OpenSSL's default
// provider with every algorithm it has and reads its configuration file, about 2 MB resident in the game.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "reward/transport/QivCipher.h"

#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>

namespace QivNS {
namespace {

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

constexpr size_t blockSize = 16;

// PKCS#7 padding is added before encrypting and checked (every pad byte equal to its count) after decrypting.
std::optional<std::string> runCipher(const unsigned char* key, std::string_view input, bool encrypt) {
    AES_KEY schedule;
    if ((encrypt ? AES_set_encrypt_key(key, 128, &schedule) : AES_set_decrypt_key(key, 128, &schedule)) != 0)
        return std::nullopt;
    std::string data(input);
    if (encrypt) {
        const size_t pad = blockSize - data.size() % blockSize;
        data.append(pad, static_cast<char>(pad));
    } else if (data.empty() || data.size() % blockSize != 0) {
        return std::nullopt;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    for (size_t at = 0; at < data.size(); at += blockSize)
        AES_ecb_encrypt(bytes + at, bytes + at, &schedule, encrypt ? AES_ENCRYPT : AES_DECRYPT);
    OPENSSL_cleanse(&schedule, sizeof schedule);
    if (encrypt) return data;
    const size_t pad = bytes[data.size() - 1];
    if (pad == 0 || pad > blockSize) return std::nullopt;
    for (size_t i = data.size() - pad; i < data.size(); ++i)
        if (bytes[i] != pad) return std::nullopt;
    data.resize(data.size() - pad);
    return data;
}

}  // namespace

QivCipher::QivCipher(std::string_view key) {
    for (size_t i = 0; i < keyLength; ++i) _key[i] = static_cast<unsigned char>(key[i]);
}

std::optional<QivCipher> QivCipher::Create(std::string_view key) {
    if (key.size() != keyLength) return std::nullopt;
    return QivCipher(key);
}

std::string QivCipher::Encrypt(std::string_view plain) const {
    // Encryption of in-memory text cannot fail short of allocation failure.
    return EncodeBase64(runCipher(_key.data(), plain, true).value_or(std::string()));
}

std::optional<std::string> QivCipher::Decrypt(std::string_view base64) const {
    auto bytes = DecodeBase64(base64);
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    return runCipher(_key.data(), *bytes, false);
}

std::string QivCipher::EncodeBase64(std::string_view bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::string> QivCipher::DecodeBase64(std::string_view text) {
    text = trimBlanks(text);
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!isBase64Char(text[i])) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

}  // namespace QivNS
