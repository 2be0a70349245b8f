// Removing an owner's registrations together.
#include "services/messaging/Subscriptions.h"

namespace Voltrel {

void Subscriptions::clear() {
    while (!_held.empty()) {
        MessageCenter::RemoveMsgListener(MessageName(_held.back().first), _held.back().second);
        _held.pop_back();
    }
}

}  // namespace Voltrel
