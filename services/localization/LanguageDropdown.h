// Lets the player pick the language from a drop-down on the same object.
#pragma once

#include "engine/scene/Component.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace ToolUtil {

class LanguageDropdown : public engine::Component {
protected:
    void onStart() override;
    void onDestroy() override;

private:
    // Another drop-down (or a script) changed the language: show the new one's label.
    void OnLanguageChanged(const Voltrel::MessageEntity*);
    Voltrel::Subscriptions _messages;
};

}  // namespace ToolUtil
