// Tweens and calls placed on one timeline; the timeline is itself a tween (delay, loops, callbacks).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    // After everything placed so far.
    void append(std::shared_ptr<Tween> tween);
    // Alongside the step appended (or joined) last.
    void join(std::shared_ptr<Tween> tween);
    // At `time` seconds from the sequence's start, whatever else runs then.
    void insert(double time, std::shared_ptr<Tween> tween);
    void appendInterval(double seconds);
    void appendCall(std::function<void()> call);
    void insertCall(double time, std::function<void()> call);

    bool animates(const SceneObject& object) const override;

protected:
    bool targetsAlive() const override;
    void render(float eased, bool backwards, bool quiet) override;
    void onRewind() override;

private:
    struct Step {
        double start = 0;
        double end = 0;
        std::shared_ptr<Tween> tween;  // or a call:
        std::function<void()> call;
        bool called = false;
    };

    bool accepts(const std::shared_ptr<Tween>& tween) const;
    bool open() const;
    void place(Step step);
    void playTo(double playhead, bool atEnd, bool quiet);

    std::vector<Step> _steps;  // by start time; equal starts keep the order they were placed in
    double _end = 0;
    double _lastStart = 0;
    double _playhead = 0;  // where the last forward render left the timeline
};

}  // namespace engine
