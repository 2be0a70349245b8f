// The order objects are drawn in, back to front, which is also the order taps look through from the front.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class SceneObject;

// Visits every active object under `roots` back to front: tree order (parents before children, roots in the
// given order), except that an object with a `DrawLayer` comes, with its subtree, after everything of a lower
// layer or without one; equal layers keep tree order.
void forEachInDrawOrder(const std::vector<SceneObject*>& roots, const std::function<void(SceneObject&)>& visit);

}  // namespace engine
