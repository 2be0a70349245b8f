// Delayed actions on the engine's scheduler; they live as long as the engine.
#include "services/ui/WaitToDoSomething.h"

#include "engine/runtime/Engine.h"

namespace ToolUtil {

WaitToDoSomething& WaitToDoSomething::Instance() { return engine::Engine::current().singleton<WaitToDoSomething>(); }

void WaitToDoSomething::WaitForTimeToDo(double time, std::function<void()> del) {
    engine::Engine::current().scheduler().after(time, [del = std::move(del)] {
        if (del) del();
    });
}

}  // namespace ToolUtil
