// The wallet and the keys are stored the moment they change.
#include "board/Wallet.h"

#include <algorithm>

#include "board/BoardKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace board {

namespace {

constexpr int kFirstRunDiamonds = 90;
constexpr int kFirstRunKeys = 1;

}  // namespace

// A FirstMoneyCount of zero marks a first run. The diamond text is left to show().
void Wallet::load() {
    auto& prefs = _owner.engine().prefs();
    if (prefs.getInt(BoardKeys::FirstMoneyCount) != 0) {
        DiamondCount = prefs.getInt(BoardKeys::MoneyCount);
        KeyCount = prefs.getInt(BoardKeys::KeyCount);
        CreatKey(KeyCount);
        return;
    }
    prefs.setInt(BoardKeys::MoneyCount, kFirstRunDiamonds);
    DiamondCount = kFirstRunDiamonds;
    KeyCount = kFirstRunKeys;
    prefs.setInt(BoardKeys::KeyCount, KeyCount);
    CreatKey(KeyCount);
    // Written last, so a first run cut short before this point starts over with the full gift.
    prefs.setInt(BoardKeys::FirstMoneyCount, 1);
}

void Wallet::show() {
    if (DiamondCountText) DiamondCountText->setText(std::to_string(DiamondCount));
}

void Wallet::add(int diamonds) {
    DiamondCount += diamonds;
    show();
    _owner.engine().prefs().setInt(BoardKeys::MoneyCount, DiamondCount);
}

// The balance is not tested here, and the text keeps the old number until show() runs.
void Wallet::spend(int price) {
    DiamondCount -= price;
    _owner.engine().prefs().setInt(BoardKeys::MoneyCount, DiamondCount);
}

void Wallet::CreatKey(int count) {
    // A group that already has three or more children is left as it is, so a repeated call does
    // not stack a second full row.
    if (!KeyGroup || !Keys || KeyGroup->childCount() > 2) return;
    // A damaged store may hold more keys than there are slots.
    const int shown = std::min(count, kMostKeys);
    for (int i = 0; i < shown; ++i) {
        engine::SceneObject& key = _owner.engine().instantiate(Keys, *KeyGroup);
        key.setLocalPosition(KeyStep * static_cast<float>(i));
        KeysObj[static_cast<size_t>(i)] = &key;
    }
}

// Only the count and its stored value change; no icon is added here.
void Wallet::addKey() {
    if (KeyCount >= kMostKeys) return;
    KeyCount += 1;
    _owner.engine().prefs().setInt(BoardKeys::KeyCount, KeyCount);
}

void Wallet::spendKey() {
    // Slots are searched from the last to the first. The slot is emptied before the icon shrinks,
    // so a second key spent within that half second takes the next icon: slot 2, then slot 1.
    for (size_t i = KeysObj.size(); i-- > 0;) {
        engine::Ref<engine::SceneObject> key = KeysObj[i];
        if (!key) continue;
        KeysObj[i].reset();
        engine::scaleTo(*key, 0.0f, 0.5).whenDone([key] {
            if (key) key->engine().destroy(*key);
        });
        break;
    }
    // The count drops even when no icon was found. KeyCount must be at least one on entry, as it
    // is not tested here.
    KeyCount -= 1;
    _owner.engine().prefs().setInt(BoardKeys::KeyCount, KeyCount);
}

}  // namespace board
