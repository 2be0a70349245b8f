// A slowly turning background decoration: 0.3 degrees per frame about the view axis.
#pragma once

#include "engine/scene/Component.h"

class BGRotate : public engine::Component {
protected:
    void onUpdate(double) override;
};
