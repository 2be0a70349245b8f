// Finds objects by slash-separated paths, as scripts and tests name them.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// "A/B[1]/C": names from one of the roots joined by "/", first match in child order, `name[k]` the k-th
// child of that name; "//Name" is the first object of that name anywhere below the roots, depth first, that is
// active in the hierarchy (else the first of that name at all),
// and "//Name/rest" continues from there.
SceneObject* findByPath(const std::vector<SceneObject*>& roots, std::string_view path);

}  // namespace engine
