// Demangling through the compiler's ABI helper.
#include "services/messaging/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Voltrel {

std::string qualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

std::string shortTypeName(const std::type_info& type) {
    const std::string name = qualifiedTypeName(type);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace Voltrel
