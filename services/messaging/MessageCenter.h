// The string-keyed event bus: synchronous dispatch to handlers in registration order.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/messaging/DelMessageDelivery.h"
#include "services/messaging/MessageEntity.h"

namespace Voltrel {

class MessageCenter {
public:
    static void AddMsgListener(std::string_view messageType, DelMessageDelivery handler);
    // Removes the last registration equal to `handler`; unknown names and handlers are ignored.
    static void RemoveMsgListener(std::string_view messageType, const DelMessageDelivery& handler);
    // Calls every handler registered when the dispatch began, in order; a handler that throws stops it.
    static void DispatchMessage(std::string_view messageType, const MessageEntity* msgEntity = nullptr);
    static void ClearMsgListener();

private:
    static std::map<std::string, std::vector<DelMessageDelivery>, std::less<>>& dictionary();
};

}  // namespace Voltrel
