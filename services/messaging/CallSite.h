// The source file a call was made from, taken as a default argument: std::source_location needs a compiler
// builtin that clang 14 lacks, while __builtin_FILE is in both compilers we build with.
#pragma once

namespace Voltrel {

class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE()) { return CallSite(file); }
    constexpr const char* file_name() const { return _file; }

private:
    explicit constexpr CallSite(const char* file) : _file(file) {}
    const char* _file;
};

}  // namespace Voltrel
