// AES and Base64 through OpenSSL's EVP interface.
#include "reward/transport/QivCipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <vector>

namespace QivNS {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string> runCipher(const unsigned char* key, std::string_view input, bool encrypt) {
    if (input.size() > static_cast<size_t>(INT_MAX) - 32) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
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
