// An owner's message registrations, removed together when it clears them or is destroyed.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/messaging/CallSite.h"
#include "services/messaging/DelMessageDelivery.h"
#include "services/messaging/MessageCenter.h"
#include "services/messaging/MessageName.h"

namespace Voltrel {

class Subscriptions {
public:
    template <class Owner>
    using Entry = std::pair<MessageName, DelMessageDelivery::Method<Owner>>;

    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { clear(); }

    // Registers each (name, method of `owner`) pair, in the order given.
    template <class Owner>
    void listen(Owner& owner, std::initializer_list<Entry<std::type_identity_t<Owner>>> entries,
                Voltrel::CallSite where = Voltrel::CallSite::current()) {
        for (const auto& [name, method] : entries) {
            DelMessageDelivery handler(owner, method);
            MessageCenter::AddMsgListener(name, handler, where);
            _held.emplace_back(std::string(name.text()), std::move(handler));
        }
    }
    // Removes every registration made here, last first.
    void clear();
    bool empty() const { return _held.empty(); }

private:
    std::vector<std::pair<std::string, DelMessageDelivery>> _held;
};

}  // namespace Voltrel
