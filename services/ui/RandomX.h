// A random number source independent of the engine's seeded one, fresh on every call.
#pragma once

namespace ToolUtil {

struct RandomX {
    // Uniform in [0, 1), from a generator seeded anew each call.
    static double NextDouble();
};

}  // namespace ToolUtil
