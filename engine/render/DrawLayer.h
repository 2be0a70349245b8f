// Lifts an object and its subtree out of tree order: drawn, and hit by taps, after everything without a layer.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class DrawLayer : public Component {
public:
    // Layers in front of the scenes, back to front; equal layers keep tree order (scene, then run-long objects).
    static constexpr int kPages = 100;     // modal pages and their pop-ups
    static constexpr int kEffects = 200;   // rewards flying over the pages
    static constexpr int kPopUps = 300;    // an open drop-down list
    static constexpr int kNotices = 400;   // toasts
    static constexpr int kAds = 500;       // full-screen ads, in front of everything

    explicit DrawLayer(int order = kPages) : order(order) {}
    int order;
};

}  // namespace engine
