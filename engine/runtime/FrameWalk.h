// The components each per-frame stage calls, in tree order, kept between frames and rebuilt only after a change.
#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// A pass visits the components of active, not destroyed objects as the tree stood when the pass began
// (depth first, components in attach order), skipping any that is no longer active and enabled at its turn.
// The lists are rebuilt at the start of a pass only when the tree changed since the last one, so a frame in
// which nothing is destroyed, moved or (de)activated, and no component of a kind with per-frame hooks is added,
// neither walks the tree nor allocates.
class FrameWalk {
public:
    enum class Stage { Update, LateUpdate, Any };

    // Objects destroyed, moved, reordered, activated or deactivated, or components added or removed.
    void treeChanged() { ++_version; }
    // A component turned out not to override a per-frame hook: leave it out from the next pass on, and every
    // later component of its kind from the start.
    void hookMissing(Component& component, Stage stage);
    // Marks a new component with the hooks its kind is known to lack; true when it lacks both, so adding it
    // changes no list (the pass over every component builds its own list when it runs).
    bool leftOutFromTheStart(Component& component) const;
    // How many times the update lists were built, for tests and benchmarks.
    std::uint64_t builds() const { return _builds; }

    template <class Visit>
    void forEach(Stage stage, SceneObject& first, SceneObject& second, Visit&& visit);

private:
    struct Lists {
        std::vector<Component*> update, lateUpdate, any;
        bool withAny = false;  // the list of every component is built only for a pass that needs it
        std::vector<Component*>& of(Stage stage);
    };
    void rebuild(Lists& lists, SceneObject& first, SceneObject& second) const;
    void collect(Lists& lists, SceneObject& node) const;
    bool stillDue(const Component& component, std::uint64_t version) const;

    Lists _lists;
    std::unordered_map<std::type_index, std::pair<bool, bool>> _kindLacks;  // update, late update
    std::uint64_t _builds = 0;
    std::uint64_t _version = 1;
    std::uint64_t _builtVersion = 0;
    bool _stale = false;
    int _depth = 0;  // passes running; a pass started from inside another one takes its own snapshot
};

template <class Visit>
void FrameWalk::forEach(Stage stage, SceneObject& first, SceneObject& second, Visit&& visit) {
    Lists nested;
    nested.withAny = stage == Stage::Any;
    Lists* lists = &_lists;
    if (_depth > 0 || stage == Stage::Any) {
        rebuild(nested, first, second);
        lists = &nested;
    } else if (_builtVersion != _version || _stale) {
        rebuild(_lists, first, second);
        _builtVersion = _version;
        _stale = false;
        ++_builds;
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
