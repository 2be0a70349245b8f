// Listener registry and dispatch.
#include "services/messaging/MessageCenter.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Voltrel {

namespace {
const engine::Logger kLog{"MessageCenter"};
}

std::map<std::string, std::vector<DelMessageDelivery>, std::less<>>& MessageCenter::dictionary() {
    static std::map<std::string, std::vector<DelMessageDelivery>, std::less<>> _dicMessage;
    return _dicMessage;
}

void MessageCenter::AddMsgListener(std::string_view messageType, DelMessageDelivery handler) {
    auto& dic = dictionary();
    auto entry = dic.find(messageType);
    if (entry == dic.end()) entry = dic.emplace(std::string(messageType), std::vector<DelMessageDelivery>{}).first;
    entry->second.push_back(std::move(handler));
}

void MessageCenter::RemoveMsgListener(std::string_view messageType, const DelMessageDelivery& handler) {
    auto& dic = dictionary();
    auto entry = dic.find(messageType);
    if (entry == dic.end()) return;
    auto& list = entry->second;
    auto last = std::find(list.rbegin(), list.rend(), handler);
    if (last != list.rend()) list.erase(std::next(last).base());
}

void MessageCenter::DispatchMessage(std::string_view messageType, const MessageEntity* msgEntity) {
    if (messageType.empty()) return;
    auto& dic = dictionary();
    auto entry = dic.find(messageType);
    if (entry == dic.end() || entry->second.empty()) return;
    const std::vector<DelMessageDelivery> handlers = entry->second;
    for (const auto& handler : handlers)
        if (!handler(msgEntity)) kLog.line("skipped a listener of ", messageType, " whose owner is gone");
}

void MessageCenter::ClearMsgListener() { dictionary().clear(); }

}  // namespace Voltrel
