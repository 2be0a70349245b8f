// Small pieces every engagement panel uses: a rewarded video with the standard toasts, tints and colours.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace Voltrel::Engagement {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color RGBA(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
            static_cast<float>(a) / 255.f};
}

// A rewarded video: `paid` once it played to the end; a skip or a missing video shows its toast and runs `lost`.
void PlayRewardedVideo(std::string_view scene, std::string_view position, std::function<void()> paid,
                       std::function<void()> lost = {});
// Tints every image under `object`, its own included.
void TintImages(engine::SceneObject& object, engine::Color color);

}  // namespace Voltrel::Engagement
