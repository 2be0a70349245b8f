// Named boolean switches that drive an object's looks; unknown names read as false.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

private:
    std::map<std::string, bool, std::less<>> _bools;
};

}  // namespace engine
