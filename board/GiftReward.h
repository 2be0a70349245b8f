// What one gift box gives when it is opened; rolled again at every scene load.
#pragma once

#include "engine/scene/Component.h"

class GiftReward : public engine::Component {
public:
    enum class GiftType { Gold = 0, Diamond = 1, PP = 2 };

    GiftType giftType = GiftType::Gold;
};
