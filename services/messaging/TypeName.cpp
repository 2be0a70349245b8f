// Demangling through the compiler's ABI helper.
#include "services/messaging/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Voltrel {

std::string qualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Copied across rather than replaced in place, which GCC's -Wrestrict misreads at -O2.
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t at = 0; at < name.size(); ++at) {
        if (name.compare(at, 2, "::") == 0) {
            dotted += '.';
            ++at;
        } else {
            dotted += name[at];
        }
    }
    return dotted;
}

std::string shortTypeName(const std::type_info& type) {
    const std::string name = qualifiedTypeName(type);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace Voltrel
