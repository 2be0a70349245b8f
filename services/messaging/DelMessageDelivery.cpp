// Handler calls and identity.
#include "services/messaging/DelMessageDelivery.h"

namespace Voltrel {

// Calls a bound handler unless its watched component is gone, and compares handlers by owner and
// method. Owners that aren't components go unwatched and must outlive their handlers.
bool DelMessageDelivery::operator()(const MessageEntity* entity) const {
    if (_isWatched) {
        auto owner = _watched.lock();
        if (!owner || owner->isDestroyed()) return false;
    }
    _call(entity);
    return true;
}

bool DelMessageDelivery::operator==(const DelMessageDelivery& other) const {
    // Matching comparer pointers come first, since the comparer casts both methods to one owner
    // type.
    return _owner == other._owner && _sameMethod == other._sameMethod && _sameMethod(_method.get(), other._method.get());
}

}  // namespace Voltrel
