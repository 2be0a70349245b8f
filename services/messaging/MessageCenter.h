// The string-keyed event bus: synchronous dispatch to handlers in registration order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/messaging/CallSite.h"
#include "services/messaging/DelMessageDelivery.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/MessageName.h"

namespace Voltrel {

class MessageCenter {
public:
    // `where` names the registering code in the message record (MessageRecord).
    static void AddMsgListener(MessageName messageType, DelMessageDelivery handler,
                               const Voltrel::CallSite& where = Voltrel::CallSite::current());
    // Removes the last registration equal to `handler`; unknown names and handlers are ignored.
    static void RemoveMsgListener(MessageName messageType, const DelMessageDelivery& handler);
    // Calls every handler registered when the dispatch began, in order; a handler that throws stops it.
    // `where` names the sender in the message record.
    static void DispatchMessage(MessageName messageType, const MessageEntity* msgEntity = nullptr,
                                const Voltrel::CallSite& where = Voltrel::CallSite::current());
    static void ClearMsgListener();

private:
    static std::map<std::string, std::vector<DelMessageDelivery>, std::less<>>& dictionary();
};

}  // namespace Voltrel
