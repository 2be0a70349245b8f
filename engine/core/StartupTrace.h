// Named start-up steps with their times, printed as one split once the first frame or answer is out.
#pragma once

#include <string_view>

namespace engine {

class StartupTrace {
public:
    // Off by default: marks cost nothing until a front end turns tracing on (`--trace-startup`).
    static void enable();
    // The step that ends now; its time runs from the previous mark (the first from enable()).
    static void mark(std::string_view step);
    // Logs every step and the total, once; later calls do nothing.
    static void report();
};

}  // namespace engine
