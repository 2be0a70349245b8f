// Framing of every reward-server body: Base64 of AES-128-ECB with PKCS#7 padding over the UTF-8 text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace QivNS {

class QivCipher {
public:
    static constexpr size_t keyLength = 16;

    // nullopt unless the key is exactly 16 bytes.
    static std::optional<QivCipher> Create(std::string_view key);

    std::string Encrypt(std::string_view plain) const;
    // nullopt for text that is not Base64, not a whole number of blocks, or not padded correctly.
    std::optional<std::string> Decrypt(std::string_view base64) const;

    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);

private:
    explicit QivCipher(std::string_view key);

    std::array<unsigned char, keyLength> _key{};
};

}  // namespace QivNS
