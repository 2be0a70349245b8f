// Builds a sequence from tweens made by the factories; the steps leave the runner and play on the timeline.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenHandle(sequence), _sequence(sequence) {}

    // After everything placed so far.
    SequenceHandle& then(const TweenHandle& step);
    // Together with the step placed by the last then().
    SequenceHandle& alongside(const TweenHandle& step);
    // At `time` seconds from the sequence's start.
    SequenceHandle& at(double time, const TweenHandle& step);
    SequenceHandle& wait(double seconds);
    SequenceHandle& thenCall(std::function<void()> call);
    SequenceHandle& callAt(double time, std::function<void()> call);

private:
    template <class Change>
    SequenceHandle& change(Change&& apply);

    std::weak_ptr<Sequence> _sequence;
};

}  // namespace engine
