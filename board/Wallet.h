// The HUD's diamond wallet and gift-box keys: their stored counts, the diamond text and the key icons.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace board {

class Wallet {
public:
    static constexpr int kMostKeys = 3;

    explicit Wallet(engine::Component& owner) : _owner(owner) {}

    int DiamondCount = 0;
    engine::Ref<engine::Text> DiamondCountText;
    int KeyCount = 0;
    engine::Ref<engine::SceneObject> KeyGroup;
    engine::Template Keys;
    engine::Vec3 KeyStep;  // from one key icon to the next
    std::array<engine::Ref<engine::SceneObject>, kMostKeys> KeysObj;

    // The stored wallet and keys, or the first run's 90 diamonds and one key; the key icons and the diamond text.
    void load();
    void show();
    void add(int diamonds);
    // Takes `price` diamonds, stored at once.
    void spend(int price);
    void CreatKey(int count);
    // One more key, up to kMostKeys.
    void addKey();
    // A gift box took a key: the last key icon not already on its way out shrinks away.
    void spendKey();

private:
    engine::Component& _owner;
};

}  // namespace board
