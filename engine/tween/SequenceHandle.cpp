// Sequence building through a handle: a no-op once the sequence is over.
#include "engine/tween/SequenceHandle.h"

namespace engine {

// Every building call wraps its step in a lambda and hands it to one gate, which locks the weak
// pointer and runs the lambda at once on the live sequence. The handle itself comes back whether
// or not the step was placed, so a chain never breaks halfway.
template <class Change>
SequenceHandle& SequenceHandle::change(Change&& apply) {
    if (auto sequence = _sequence.lock(); sequence && !sequence->isOver()) apply(*sequence);
    return *this;
}

SequenceHandle& SequenceHandle::then(const TweenHandle& step) {
    return change([&](Sequence& sequence) { sequence.append(step.tween()); });
}

SequenceHandle& SequenceHandle::alongside(const TweenHandle& step) {
    return change([&](Sequence& sequence) { sequence.join(step.tween()); });
}

SequenceHandle& SequenceHandle::at(double time, const TweenHandle& step) {
    return change([&](Sequence& sequence) { sequence.insert(time, step.tween()); });
}

SequenceHandle& SequenceHandle::wait(double seconds) {
    return change([&](Sequence& sequence) { sequence.appendInterval(seconds); });
}

SequenceHandle& SequenceHandle::thenCall(std::function<void()> call) {
    // Moving out of a by-reference capture works because the lambda runs before this function
    // returns.
    return change([&](Sequence& sequence) { sequence.appendCall(std::move(call)); });
}

SequenceHandle& SequenceHandle::callAt(double time, std::function<void()> call) {
    return change([&](Sequence& sequence) { sequence.insertCall(time, std::move(call)); });
}

}  // namespace engine
