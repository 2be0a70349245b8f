// A timed burst standing in for a particle system: a few sprites fly outwards from the centre and fade.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class ParticleEffect : public Graphic {
public:
    ParticleEffect();

    void play();  // restarts the burst if it is already playing
    void stop();
    bool isPlaying() const { return _playing; }
    double duration() const { return _duration; }
    void setDuration(double seconds) { _duration = seconds > 0 ? seconds : 0; }
    // Looping carries the overshoot into the next burst so it keeps its rhythm.
    bool looping() const { return _looping; }
    void setLooping(bool looping) { _looping = looping; }
    // Plays whenever the object is shown (the default), as an effect dropped into a panel expects.
    bool playsOnEnable() const { return _playOnEnable; }
    void setPlaysOnEnable(bool plays) { _playOnEnable = plays; }
    double elapsed() const { return _elapsed; }

    const std::string& sprite() const { return _sprite; }
    void setSprite(std::string sprite) { _sprite = std::move(sprite); }
    int particleCount() const { return _count; }
    void setParticleCount(int count) { _count = count > 0 ? count : 0; }
    float particleSize() const { return _particleSize; }
    void setParticleSize(float size) { _particleSize = size; }
    float speed() const { return _speed; }  // world units per second
    void setSpeed(float speed) { _speed = speed; }

    struct Particle {
        Vec2 center;
        float alpha;
    };
    // Where the particles are now, in world space; empty while not playing.
    std::vector<Particle> particles() const;

    void render(Renderer& renderer) const override;

protected:
    void onEnable() override;
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }
    void onUpdate(double dt) override;

private:
    std::string _sprite;
    double _duration = 1;
    double _elapsed = 0;
    void setPlaying(bool playing);

    bool _playing = false;
    bool _looping = false;
    bool _playOnEnable = true;
    int _count = 8;
    float _particleSize = 24;
    float _speed = 200;
};

}  // namespace engine
