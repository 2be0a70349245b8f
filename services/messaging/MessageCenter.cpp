// Listener registry and dispatch.
#include "services/messaging/MessageCenter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/messaging/MessageRecord.h"
#include "services/messaging/TypeName.h"

namespace Voltrel {

namespace {
// Keeps one process-wide map from message text to an ordered list of handlers. Adding and removing
// edit the list held in the map, while a dispatch walks a copy of it on the caller's own thread.
// The map has no lock, so calls that touch it must not overlap between threads.
const engine::Logger kLog{"MessageCenter"};
}

std::map<std::string, std::vector<DelMessageDelivery>, std::less<>>& MessageCenter::dictionary() {
    static std::map<std::string, std::vector<DelMessageDelivery>, std::less<>> _dicMessage;
    return _dicMessage;
}

void MessageCenter::AddMsgListener(MessageName messageType, DelMessageDelivery handler,
                                   const Voltrel::CallSite& where) {
    if (MessageRecord::on()) MessageRecord::heard(messageType, shortTypeName(handler.ownerType()), where);
    auto& dic = dictionary();
    auto entry = dic.find(messageType.text());
    if (entry == dic.end())
        entry = dic.emplace(std::string(messageType.text()), std::vector<DelMessageDelivery>{}).first;
    // Nothing checks for duplicates: a handler added twice runs twice per dispatch and needs two
    // removals.
    entry->second.push_back(std::move(handler));
}

void MessageCenter::RemoveMsgListener(MessageName messageType, const DelMessageDelivery& handler) {
    auto& dic = dictionary();
    auto entry = dic.find(messageType.text());
    if (entry == dic.end()) return;
    auto& list = entry->second;
    auto last = std::find(list.rbegin(), list.rend(), handler);
    // A reverse iterator's base() is one place past its element, hence the step first: in [A, B,
    // A], removing A erases index 2.
    if (last != list.rend()) list.erase(std::next(last).base());
}

void MessageCenter::DispatchMessage(MessageName messageType, const MessageEntity* msgEntity,
                                    const Voltrel::CallSite& where) {
    if (messageType.text().empty()) return;
    if (MessageRecord::on()) MessageRecord::sent(messageType, where);
    auto& dic = dictionary();
    auto entry = dic.find(messageType.text());
    if (entry == dic.end() || entry->second.empty()) return;
    // The copy lets handlers add or remove listeners without invalidating this loop; one removed
    // midway still gets this message.
    const std::vector<DelMessageDelivery> handlers = entry->second;
    for (const auto& handler : handlers)
        if (!handler(msgEntity)) kLog.line("skipped a listener of ", messageType.text(), " whose owner is gone");
}

void MessageCenter::ClearMsgListener() { dictionary().clear(); }

}  // namespace Voltrel
