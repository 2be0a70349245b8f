// The components each per-frame stage calls, in tree order, kept between frames and rebuilt only after a change.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// A pass visits the components of active, not destroyed objects as the tree stood when the pass began
// (depth first, components in attach order), skipping any that is no longer active and enabled at its turn.
// The lists are rebuilt at the start of a pass only when the tree changed since the last one, so a frame in
// which nothing is created, destroyed, moved or (de)activated neither walks the tree nor allocates.
class FrameWalk {
public:
    enum class Stage { Update, LateUpdate, Any };

    // Objects created, destroyed, moved, reordered, activated or deactivated, or components added or removed.
    void treeChanged() { ++_version; }
    // A component turned out not to override a per-frame hook: leave it out from the next pass on.
    void hookMissing() { _stale = true; }

    template <class Visit>
    void forEach(Stage stage, SceneObject& first, SceneObject& second, Visit&& visit);

private:
    struct Lists {
        std::vector<Component*> update, lateUpdate, any;
        std::vector<Component*>& of(Stage stage);
    };
    void rebuild(Lists& lists, SceneObject& first, SceneObject& second) const;
    void collect(Lists& lists, SceneObject& node) const;
    bool stillDue(const Component& component, std::uint64_t version) const;

    Lists _lists;
    std::uint64_t _version = 1;
    std::uint64_t _builtVersion = 0;
    bool _stale = false;
    int _depth = 0;  // passes running; a pass started from inside another one takes its own snapshot
};

template <class Visit>
void FrameWalk::forEach(Stage stage, SceneObject& first, SceneObject& second, Visit&& visit) {
    Lists nested;
    Lists* lists = &_lists;
    if (_depth > 0) {
        rebuild(nested, first, second);
        lists = &nested;
    } else if (_builtVersion != _version || _stale) {
        rebuild(_lists, first, second);
        _builtVersion = _version;
        _stale = false;
    }
    const std::uint64_t version = _version;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(_depth);
    // Lists are rebuilt only at the start of an outermost pass, so this one stays put while hooks run.
    const std::vector<Component*>& components = lists->of(stage);
    for (Component* component : components)
        if (stillDue(*component, version)) visit(*component);
}

}  // namespace engine
