// The device members that open every redeem and settle request.
#pragma once

#include <nlohmann/json.hpp>

#include "reward/sdk/InitInfo.h"

namespace QivNS {

inline nlohmann::ordered_json DeviceFields(const InitInfo& info) {
    nlohmann::ordered_json body;
    body["gameId"] = info.gameId;
    body["packageName"] = info.packageName;
    body["system"] = "android";
    body["deviceId"] = info.deviceId;
    body["idfa"] = info.idfa;
    return body;
}

}  // namespace QivNS
