// Reading the untyped payload of a message: a value of the expected type at a position, or a fallback.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "services/messaging/CallSite.h"
#include "services/messaging/MessageCenter.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/MessageName.h"

namespace Voltrel::CashOut {

template <class T>
T messageArg(const MessageEntity* entity, size_t index, T fallback) {
    if (!entity || !entity->Value || entity->Value->size() <= index) return fallback;
    const std::any& value = (*entity->Value)[index];
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    if constexpr (std::is_same_v<T, std::string>)
        if (const char* const* text = std::any_cast<const char*>(&value)) return *text;
    return fallback;
}

// A message name with the place that sends it, taken where `sendMessage` is called.
struct SentMessage {
    SentMessage(MessageName sent, const Voltrel::CallSite& from = Voltrel::CallSite::current())
        : name(sent), where(from) {}
    MessageName name;
    Voltrel::CallSite where;
};

// Sends `message`, with a payload of boxed values when any are given.
template <class... Values>
void sendMessage(SentMessage message, Values... values) {
    if constexpr (sizeof...(Values) == 0) {
        MessageCenter::DispatchMessage(message.name, nullptr, message.where);
    } else {
        const MessageEntity entity(std::nullopt, std::vector<std::any>{std::any(std::move(values))...});
        MessageCenter::DispatchMessage(message.name, &entity, message.where);
    }
}

}  // namespace Voltrel::CashOut
