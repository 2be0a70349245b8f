// Coin and ribbon bursts on the engine's tweens.
#include "services/ui/CATool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/audio/MusicUtil.h"

namespace ToolUtil {

namespace {

// ceiling(r × extent), negative when ceiling(2 × r') is 1 (so r' ≤ 0.5), from uniform r, r' in [0, 1].
float burstOffset(engine::Random& random, float extent) {
    // With extent 540 and draws of 0.5 and 0.3, the magnitude is 270 and ceil(0.6) = 1 makes it
    // -270; a second draw of 0.8 gives ceil(1.6) = 2 and leaves it at 270.
    const float magnitude = std::ceil(random.range(0.0f, 1.0f) * extent);
    return std::ceil(2 * random.range(0.0f, 1.0f)) == 1 ? -magnitude : magnitude;
}

// Shared by the end callbacks of one burst through a shared_ptr, so the count and the caller's
// function outlive the call that started the burst.
struct Arrivals {
    int count = 0;
    std::function<void()> call;
};

// The ribbons of a burst without a target, all on one playhead (a burst is 62 pieces, and two tweens a piece
// cost more than the rest of the frame): each piece moves out to its spot over kMove seconds, out-quint, then
// from kShrinkFrom on shrinks to nothing over its own time, eased as a scale tween is, showing exactly what a
// move and a delayed scale tween of its own would; every piece goes when the move ends.
class RibbonScatter final : public engine::Tween {
public:
    static constexpr double kMove = 1.5;
    static constexpr double kShrinkFrom = 0.7;

    RibbonScatter() : Tween(kMove) {
        setEase(engine::Ease::OutQuint);
        setCompletion([this] {
            for (Piece& piece : _pieces)
                if (piece.object) piece.object->engine().destroy(*piece.object);
        });
    }

    // Add pieces before the tween begins: begin() records the start positions, and a piece added
    // later would start from the zero vector.
    void add(engine::SceneObject& piece, engine::Vec3 to, double shrinkSeconds) {
        _pieces.push_back({engine::Ref<engine::SceneObject>(&piece), to, shrinkSeconds});
    }

protected:
    // One surviving piece is enough; this turns false once they are all gone, or if none was
    // added.
    bool targetsAlive() const override {
        return std::any_of(_pieces.begin(), _pieces.end(),
                           [](const Piece& piece) { return static_cast<bool>(piece.object); });
    }
    void begin() override {
        for (Piece& piece : _pieces)
            if (piece.object) piece.from = piece.object->localPosition();
    }
    void render(float eased, bool, bool) override {
        // Position follows the eased value, but the shrink follows the playhead in seconds, so the
        // out-quint curve does not distort its timing.
        const double time = playhead();
        for (Piece& piece : _pieces) {
            engine::SceneObject* object = piece.object.get();
            if (!object) continue;
            // The end values are assigned exactly instead of through lerp, which keeps rounding
            // out of the first and final positions.
            object->setLocalPosition(eased == 1   ? piece.to
                                     : eased == 0 ? piece.from
                                                  : engine::lerp(piece.from, piece.to, eased));
            if (time < kShrinkFrom) continue;
            if (!piece.shrinking) {
                piece.shrinking = true;
                // The starting scale is read on the first frame at or past kShrinkFrom, not in
                // begin(), so a scale changed in between is respected.
                piece.scaleFrom = object->localScale();
            }
            // With shrinkSeconds 0.5, time 0.95 gives a fraction of 0.5 and time 1.2 or later
            // counts as shrunk. Testing for the end first also means a zero duration is never
            // divided by.
            const bool shrunk = time >= kShrinkFrom + piece.shrinkSeconds;
            const double fraction = shrunk ? 1 : std::clamp((time - kShrinkFrom) / piece.shrinkSeconds, 0.0, 1.0);
            const float shrink = engine::applyEase(engine::kDefaultEase, static_cast<float>(fraction));
            object->setLocalScale(shrink == 1   ? engine::Vec3{}
                                  : shrink == 0 ? piece.scaleFrom
                                                : engine::lerp(piece.scaleFrom, engine::Vec3{}, shrink));
        }
    }

private:
    struct Piece {
        engine::Ref<engine::SceneObject> object;
        engine::Vec3 to;
        double shrinkSeconds;
        engine::Vec3 from{};
        engine::Vec3 scaleFrom{};
        bool shrinking = false;
    };
    std::vector<Piece> _pieces;
};

}  // namespace

// Coins are children of the mask, and each runs its own sequence: out to a random spot, a hold,
// then on to the target. The last one to arrive runs the call and removes the mask.
void CATool::CreatorGoldEffect(engine::SceneObject& parent, const std::string& tex, std::function<void()> call,
                               engine::SceneObject& target) {
    auto& engine = parent.engine();
    MusicUtil::Instance().PlayEffectMusic("reward_gold_show", false);
    // Read once, before the coins start, so they do not follow a target that moves during the
    // burst.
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
        // Both moves lengthen with i, so the coins arrive one after another: in units of
        // EffectTime, i = 0 takes 0.2 + 0.2 + 0.2 = 0.6 and i = 10 takes 0.3 + 0.2 + 0.4 = 0.9.
        // The coin's scale is already 1, so the middle step serves as a pause.
        engine::makeSequence(engine.tweens())
            .then(engine::moveLocal(coin, {x, y, 0}, (0.2 + 0.01 * i) * EffectTime).withEase(engine::Ease::OutBack))
            .then(engine::scaleTo(coin, 1.0f, 0.2 * EffectTime))
            .then(engine::moveWorld(coin, targetPoint, (0.2 + 0.02 * i) * EffectTime).withEase(engine::Ease::InBack))
            .thenCall([coinRef, maskRef, arrivals] {
                // The refs are tested because either object may be gone by now. The call runs
                // before the mask is destroyed, so taps are still blocked while it executes.
                if (coinRef) coinRef->engine().destroy(*coinRef);
                if (++arrivals->count < kCoinCount) return;
                if (arrivals->call) arrivals->call();
                if (maskRef) maskRef->engine().destroy(*maskRef);
            })
            .boundTo(mask);
    }
}

// Works in two ways. With a target, each piece gets its own sequence and its arrival is counted;
// without one, all the pieces share a RibbonScatter, which moves, shrinks and destroys them and
// counts no arrivals.
void CATool::CreateRibbonEffect(engine::SceneObject& parent, const std::vector<std::string>& tex,
                                std::function<void()> call, engine::SceneObject* target) {
    // Without textures there is nothing to pick from below, so no piece is made and the call does
    // not run.
    if (tex.empty()) return;
    auto& engine = parent.engine();
    auto& random = engine.random();
    const engine::Vec2 screen = engine.screen().referenceSize();
    const std::optional<engine::Vec3> targetPoint =
        target ? std::optional<engine::Vec3>(target->worldPosition()) : std::nullopt;
    auto arrivals = std::make_shared<Arrivals>(Arrivals{0, std::move(call)});
    const auto scatter = targetPoint ? nullptr : std::make_shared<RibbonScatter>();
    for (int i = 0; i < kRibbonCount; ++i) {
        auto& piece = parent.createChild("goldEffect");
        auto& image = piece.addComponent<engine::Image>(tex[static_cast<size_t>(random.range(0, static_cast<int>(tex.size())))]);
        image.setCatchesTaps(false);
        // When no sprite size is found, the piece keeps the size it was created with.
        if (const auto size = engine::Resources::of(engine).spriteSize(image.sprite()))
            piece.setSize({static_cast<float>(size->width), static_cast<float>(size->height)});
        const engine::Ref<engine::SceneObject> pieceRef(&piece);
        const auto destroyPiece = [pieceRef] {
            if (pieceRef) pieceRef->engine().destroy(*pieceRef);
        };
        if (scatter) {
            const float scale = random.range(0.3f, 0.8f);
            piece.setLocalScale({scale, scale, scale});
            const float x = burstOffset(random, screen.x / 1.7f);
            const float y = burstOffset(random, screen.y / 3.0f);
            // Shrinking starts at 0.7 s and lasts 0.3 to 0.7 s, so it is over by about 1.4 s,
            // before the move ends at 1.5 s and the pieces are destroyed.
            scatter->add(piece, {x, y, 0}, random.range(0.3f, 0.7f));
            continue;
        }
        const float x = burstOffset(random, screen.x / 1.7f);
        const float y = burstOffset(random, screen.y / 3.0f);
        // These times are plain seconds, not scaled by EffectTime: i = 0 takes 0.5 + 0.2 + 0.5 =
        // 1.2 and i = 10 takes 0.6 + 0.2 + 0.7 = 1.5.
        engine::makeSequence(engine.tweens())
            .then(engine::moveLocal(piece, {x, y, 0}, 0.5 + 0.01 * i).withEase(engine::Ease::OutBack))
            .then(engine::scaleTo(piece, 1.0f, 0.2))
            .then(engine::moveWorld(piece, *targetPoint, 0.5 + 0.02 * i).withEase(engine::Ease::InBack))
            .thenCall([destroyPiece, arrivals] {
                destroyPiece();
                // Testing for equality makes the call run once, at that arrival, and not again for
                // the pieces that land later.
                if (++arrivals->count == kRibbonCallAt && arrivals->call) arrivals->call();
            })
            .boundTo(piece);
    }
    // Played only after the loop, when every piece has been added.
    if (scatter) engine.tweens().play(scatter);
}

}  // namespace ToolUtil
