// Payload construction.
#include "services/messaging/MessageEntity.h"

namespace Voltrel {

// Both arguments arrive by value and are moved in, so temporaries avoid copies.
MessageEntity::MessageEntity(std::optional<std::string> key, std::vector<std::any> obj) : Key(std::move(key)) {
    if (!obj.empty()) Value = std::move(obj);
}

}  // namespace Voltrel
