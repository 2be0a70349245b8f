// The burst is a pure function of elapsed time, so it needs no per-particle state and replays exactly.
#include "engine/ui/ParticleEffect.h"

#include <cmath>
#include <numbers>

#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Drives and draws the burst from a single clock, _elapsed. onUpdate advances it, particles()
// turns it into positions and opacities, and render draws one square for each. Starting and
// stopping both go through setPlaying, which keeps the hold on FrameDemand paired with its
// release.
ParticleEffect::ParticleEffect() { setCatchesTaps(false); }

void ParticleEffect::play() {
    _elapsed = 0;
    setPlaying(true);
}

void ParticleEffect::stop() {
    setPlaying(false);
    _elapsed = 0;
}

// A playing burst changes every frame, so the frame loop must not sleep through it.
void ParticleEffect::setPlaying(bool playing) {
    // Without this return, a repeated play() would hold twice for one release, and stop() on an
    // idle effect would release a hold it never took.
    if (playing == _playing) return;
    _playing = playing;
    auto& demand = engine().singleton<FrameDemand>();
    if (playing) demand.hold();
    else demand.release();
}

void ParticleEffect::onEnable() {
    if (_playOnEnable) play();
}

void ParticleEffect::onUpdate(double dt) {
    if (!_playing) return;
    _elapsed += dt;
    if (_elapsed < _duration) return;
    // With a duration of 1, an elapsed 1.25 becomes 0.25. A zero duration is kept away from fmod
    // and stops even when looping.
    if (_looping && _duration > 0) _elapsed = std::fmod(_elapsed, _duration);
    else stop();
}

std::vector<ParticleEffect::Particle> ParticleEffect::particles() const {
    std::vector<Particle> result;
    if (!_playing || _duration <= 0) return result;
    const Vec2 origin = object().worldCenter();
    const float t = static_cast<float>(_elapsed / _duration);
    const float travelled = _speed * static_cast<float>(_elapsed);
    for (int i = 0; i < _count; ++i) {
        // Spreads the directions evenly over a full circle: a count of 8 puts them 45 degrees
        // apart, the first along +x.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(_count);
        const Vec2 direction{std::cos(angle), std::sin(angle)};
        result.push_back({origin + direction * travelled, 1 - t});
    }
    return result;
}

void ParticleEffect::render(Renderer& renderer) const {
    const float half = _particleSize / 2;
    for (const Particle& particle : particles()) {
        Color color = drawColor();
        color.a *= particle.alpha;
        const Vec2 c = particle.center;
        const Quad quad{{{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half},
                         {c.x - half, c.y + half}}};
        renderer.drawSprite(_sprite, quad, color, 1);
    }
}

}  // namespace engine
