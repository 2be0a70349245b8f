// Path parsing kept apart from the tree so the protocol and tests share one definition.
#include "engine/scene/ObjectPath.h"

#include <charconv>
#include <string>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Resolves a slash-separated path to an object in the scene trees. findByPath cuts off one piece
// at a time, parseStep splits it into a name and an index among siblings of that name, and
// nthChild picks the matching child. A leading double slash first searches whole trees by name,
// then follows the remaining steps from there. Malformed paths and missing objects both give null.
struct Step {
    std::string_view name;
    size_t ordinal = 0;
    bool ok = true;
};

// "Item[2]" gives the name Item and ordinal 2; plain "Item" gives ordinal 0. "Item[]", "Item[2x]"
// and "Item[-1]" are not ok.
Step parseStep(std::string_view text) {
    Step step{text};
    const auto open = text.find('[');
    if (open == std::string_view::npos) return step;
    if (text.back() != ']') return {text, 0, false};
    step.name = text.substr(0, open);
    const auto digits = text.substr(open + 1, text.size() - open - 2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step.ordinal);
    step.ok = error == std::errc{} && end == digits.data() + digits.size() && !digits.empty();
    return step;
}

SceneObject* nthChild(const std::vector<std::shared_ptr<SceneObject>>& children, const Step& step) {
    size_t seen = 0;
    // seen grows only for live children with the right name: among A, B, A, the step A[1] gives
    // the third child.
    for (const auto& child : children)
        if (child->name() == step.name && !child->isDestroyed() && seen++ == step.ordinal) return child.get();
    return nullptr;
}

// Depth first in child order, the first object of that name that is active in the hierarchy.
SceneObject* firstActive(const SceneObject& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->isDestroyed() || !child->activeInHierarchy()) continue;
        if (child->name() == name) return child.get();
        if (auto* found = firstActive(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject* findByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
    SceneObject* current = nullptr;
    if (path.starts_with("//")) {
        // "//Name/rest": the first active Name anywhere (else the first Name), then the rest of the path below it.
        path.remove_prefix(2);
        const auto slash = path.find('/');
        // This name does not go through parseStep, so no index is read from it.
        const auto name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        for (SceneObject* root : roots)
            if ((current = firstActive(*root, name))) break;
        if (!current)
            for (SceneObject* root : roots)
                if ((current = root->findInSubtree(name))) break;
        if (!current || slash == std::string_view::npos) return current;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;
    }
    while (!path.empty()) {
        const auto slash = path.find('/');
        const Step step = parseStep(path.substr(0, slash));
        if (!step.ok || step.name.empty()) return nullptr;
        if (!current) {
            // The roots' own names are not part of the path. Counting restarts at each root, so
            // A[1] needs two children named A under the same root.
            for (SceneObject* root : roots)
                if ((current = nthChild(root->children(), step))) break;
        } else {
            current = nthChild(current->children(), step);
        }
        if (!current) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        // A trailing slash is rejected: "A/" gives null even when A exists.
        if (path.empty()) return nullptr;
    }
    return current;
}

}  // namespace engine
