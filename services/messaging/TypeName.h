// Readable type names for objects made by the singleton bases.
#pragma once

#include <string>
#include <typeinfo>

namespace Voltrel {

// "Voltrel.TipsView" style: the namespace-qualified name with "." between the parts.
std::string qualifiedTypeName(const std::type_info& type);
// The last part only: "TipsView".
std::string shortTypeName(const std::type_info& type);

}  // namespace Voltrel
