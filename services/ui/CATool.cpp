// Coin and ribbon bursts on the engine's tweens.
#include "services/ui/CATool.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/audio/MusicUtil.h"

namespace ToolUtil {

namespace {

// ceiling(r × extent), negative when ceiling(2 × r') is 1 (so r' ≤ 0.5), from uniform r, r' in [0, 1].
float burstOffset(engine::Random& random, float extent) {
    const float magnitude = std::ceil(random.range(0.0f, 1.0f) * extent);
    return std::ceil(2 * random.range(0.0f, 1.0f)) == 1 ? -magnitude : magnitude;
}

struct Arrivals {
    int count = 0;
    std::function<void()> call;
};

}  // namespace

void CATool::CreatorGoldEffect(engine::SceneObject& parent, const std::string& tex, std::function<void()> call,
                               engine::SceneObject& target) {
    auto& engine = parent.engine();
    MusicUtil::Instance().PlayEffectMusic("reward_gold_show", false);
    const engine::Vec3 targetPoint = target.worldPosition();

    // Swallows every tap, and the back key, until the burst is over.
    auto& mask = parent.createChild("mask");
    mask.setSize({5000, 5000});
    mask.setLocalScale({1, 1, 1});
    auto& blocker = mask.addComponent<engine::Image>();
    blocker.setColor({0, 0, 0, 0});
    mask.addComponent<engine::Button>();
    mask.addComponent<engine::BackButton>();

    const engine::Vec2 screen = engine.screen().referenceSize();
    auto arrivals = std::make_shared<Arrivals>(Arrivals{0, std::move(call)});
    const engine::Ref<engine::SceneObject> maskRef(&mask);
    for (int i = 0; i < kCoinCount; ++i) {
        auto& coin = mask.createChild("goldEffect");
        auto& image = coin.addComponent<engine::Image>(tex);
        image.setCatchesTaps(false);
        coin.setSize({100, 100});
        coin.setLocalScale({1, 1, 1});
        const float x = burstOffset(engine.random(), screen.x * 0.5f);
        const float y = burstOffset(engine.random(), screen.y * 0.5f);
        const engine::Ref<engine::SceneObject> coinRef(&coin);
        engine::makeSequence(engine.tweens())
            .then(engine::moveLocal(coin, {x, y, 0}, (0.2 + 0.01 * i) * EffectTime).withEase(engine::Ease::OutBack))
            .then(engine::scaleTo(coin, 1.0f, 0.2 * EffectTime))
            .then(engine::moveWorld(coin, targetPoint, (0.2 + 0.02 * i) * EffectTime).withEase(engine::Ease::InBack))
            .thenCall([coinRef, maskRef, arrivals] {
                if (coinRef) coinRef->engine().destroy(*coinRef);
                if (++arrivals->count < kCoinCount) return;
                if (arrivals->call) arrivals->call();
                if (maskRef) maskRef->engine().destroy(*maskRef);
            })
            .boundTo(mask);
    }
}

void CATool::CreateRibbonEffect(engine::SceneObject& parent, const std::vector<std::string>& tex,
                                std::function<void()> call, engine::SceneObject* target) {
    if (tex.empty()) return;
    auto& engine = parent.engine();
    auto& random = engine.random();
    const engine::Vec2 screen = engine.screen().referenceSize();
    const std::optional<engine::Vec3> targetPoint =
        target ? std::optional<engine::Vec3>(target->worldPosition()) : std::nullopt;
    auto arrivals = std::make_shared<Arrivals>(Arrivals{0, std::move(call)});
    for (int i = 0; i < kRibbonCount; ++i) {
        auto& piece = parent.createChild("goldEffect");
        auto& image = piece.addComponent<engine::Image>(tex[static_cast<size_t>(random.range(0, static_cast<int>(tex.size())))]);
        image.setCatchesTaps(false);
        if (const auto size = engine::Resources::of(engine).spriteSize(image.sprite()))
            piece.setSize({static_cast<float>(size->width), static_cast<float>(size->height)});
        const engine::Ref<engine::SceneObject> pieceRef(&piece);
        const auto destroyPiece = [pieceRef] {
            if (pieceRef) pieceRef->engine().destroy(*pieceRef);
        };
        if (!targetPoint) {
            const float scale = random.range(0.3f, 0.8f);
            piece.setLocalScale({scale, scale, scale});
            const float x = burstOffset(random, screen.x / 1.7f);
            const float y = burstOffset(random, screen.y / 3.0f);
            engine::moveLocal(piece, {x, y, 0}, 1.5).withEase(engine::Ease::OutQuint).whenDone(destroyPiece);
            engine::scaleTo(piece, 0.0f, random.range(0.3f, 0.7f)).withDelay(0.7);
            continue;
        }
        const float x = burstOffset(random, screen.x / 1.7f);
        const float y = burstOffset(random, screen.y / 3.0f);
        engine::makeSequence(engine.tweens())
            .then(engine::moveLocal(piece, {x, y, 0}, 0.5 + 0.01 * i).withEase(engine::Ease::OutBack))
            .then(engine::scaleTo(piece, 1.0f, 0.2))
            .then(engine::moveWorld(piece, *targetPoint, 0.5 + 0.02 * i).withEase(engine::Ease::InBack))
            .thenCall([destroyPiece, arrivals] {
                destroyPiece();
                if (++arrivals->count == kRibbonCallAt && arrivals->call) arrivals->call();
            })
            .boundTo(piece);
    }
}

}  // namespace ToolUtil
