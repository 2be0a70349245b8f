// Runs an action once after a number of seconds of game time, for callers that have no component of their own.
#pragma once

#include <functional>

namespace ToolUtil {

class WaitToDoSomething {
public:
    static WaitToDoSomething& Instance();

    void WaitForTimeToDo(double time, std::function<void()> del);
};

}  // namespace ToolUtil
