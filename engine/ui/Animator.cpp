// Parameter storage of the animator.
#include "engine/ui/Animator.h"

namespace engine {

// Setting a name creates the parameter on first use; an unknown name reads as false, so
// hasParameter is what tells it from one set to false.
void Animator::setBool(std::string_view name, bool value) {
    auto found = _bools.find(name);
    if (found == _bools.end()) _bools.emplace(std::string(name), value);
    else found->second = value;
}

bool Animator::getBool(std::string_view name) const {
    auto found = _bools.find(name);
    return found != _bools.end() && found->second;
}

bool Animator::hasParameter(std::string_view name) const { return _bools.find(name) != _bools.end(); }

}  // namespace engine
