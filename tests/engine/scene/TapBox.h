// A tappable test graphic that counts its taps.
#pragma once

#include <functional>

#include "engine/ui/Graphic.h"

class TapBox : public engine::Graphic, public engine::TapHandler {
public:
    explicit TapBox(std::function<void()> onTapped = {}) : _onTapped(std::move(onTapped)) {}
    int taps = 0;
    void onTap() override {
        ++taps;
        if (_onTapped) _onTapped();
    }
    void render(engine::Renderer&) const override {}

private:
    std::function<void()> _onTapped;
};

// A plain graphic that catches taps but handles none (a blocker).
class Blocker : public engine::Graphic {
public:
    void render(engine::Renderer&) const override {}
};
