// Fuzzes the answer decode path: Base64, AES-128-ECB with padding check, then the configuration parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "reward/config/QivConfig.h"
#include "reward/transport/QivCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    static const auto cipher = QivNS::QivCipher::Create("Brixel-Fuzz-Key!");
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    if (auto text = cipher->Decrypt(answer)) {
        // What decodes must survive a round trip and reach the parser.
        if (cipher->Decrypt(cipher->Encrypt(*text)) != text) __builtin_trap();
        QivNS::QivConfig::Parse(*text);
    }
    // Raw bytes as plain text: encrypting anything must decode back to it.
    if (cipher->Decrypt(cipher->Encrypt(answer)) != std::optional<std::string>(std::string(answer))) __builtin_trap();
    return 0;
}
