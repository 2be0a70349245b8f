// A message handler bound to an owner and one of its methods; two handlers are equal when both match.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "services/messaging/MessageEntity.h"

namespace Voltrel {

class DelMessageDelivery {
public:
    template <class Owner>
    using Method = void (Owner::*)(const MessageEntity* entity);

    // A component owner is watched: once it is destroyed the handler no longer reaches it.
    template <class Owner>
    DelMessageDelivery(Owner& owner, Method<Owner> method)
        : _owner(&owner),
          _method(std::make_shared<Method<Owner>>(method)),
          _sameMethod(&sameMethod<Owner>),
          _call([target = &owner, method](const MessageEntity* entity) { (target->*method)(entity); }),
          _ownerType(&typeid(owner)) {
        if constexpr (std::is_base_of_v<engine::Component, Owner>) {
            _watched = static_cast<engine::Component&>(owner).weak_from_this();
            _isWatched = true;
        }
    }

    // False when the owner component is gone (the call is then skipped).
    bool operator()(const MessageEntity* entity) const;
    bool operator==(const DelMessageDelivery& other) const;
    // The owner's most derived class, as the message record names listeners.
    const std::type_info& ownerType() const { return *_ownerType; }

private:
    template <class Owner>
    static bool sameMethod(const void* a, const void* b) {
        return *static_cast<const Method<Owner>*>(a) == *static_cast<const Method<Owner>*>(b);
    }

    const void* _owner;
    std::shared_ptr<const void> _method;
    bool (*_sameMethod)(const void*, const void*);
    std::function<void(const MessageEntity*)> _call;
    const std::type_info* _ownerType;
    std::weak_ptr<engine::Component> _watched;
    bool _isWatched = false;
};

}  // namespace Voltrel
