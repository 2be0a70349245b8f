// Fuzzes the reference server's request handling: the first byte picks the path and whether the rest is sent
// encrypted with the server's key (reaching the JSON handling) or as raw bytes (reaching the decoding).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rewardserver/JsonLog.h"
#include "rewardserver/RewardServer.h"
#include "engine/core/Log.h"

namespace {

rewardserver::RewardServer& server() {
    static rewardserver::RewardServer instance{[] {
        engine::Log::setQuiet(true);
        rewardserver::JsonLog::SetQuiet(true);
        rewardserver::ServerOptions options;
        options.key = "Brixel-Fuzz-Key!";
        options.configFile = BRIXEL_REWARD_DEFAULT_CONFIG;
        return options;
    }()};
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const auto cipher = QivNS::QivCipher::Create("Brixel-Fuzz-Key!");
    static const char* const paths[] = {"/submitV2_1", "/settleV2_1", "/mulitConfigV2_1", "/other"};
    const std::string path = paths[data[0] & 3];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string body = (data[0] & 4) ? cipher->Encrypt(rest) : std::string(rest);
    const auto reply = server().HandlePost(path, body);
    if (reply.status == 200 && !cipher->Decrypt(reply.body)) __builtin_trap();  // every answer decodes
    return 0;
}
