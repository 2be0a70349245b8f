// Small components the tween tests animate: a colour swatch and a fill meter.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

struct Swatch : engine::Graphic {
    void render(engine::Renderer&) const override {}
};

struct Meter : engine::Component {
    float fillAmount() const { return fill; }
    void setFillAmount(float value) { fill = value; }
    float fill = 0.2f;
};
