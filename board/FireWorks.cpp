// Firework placement and lifetime.
#include "board/FireWorks.h"

#include "engine/runtime/Engine.h"

// Launches a random firework at once and then every second while enabled; onDisable cancels the
// timer, and each burst is destroyed after two seconds.
void FireWorks::onEnable() { _timer = invokeRepeating(0, 1, [this] { launch(); }); }

void FireWorks::onDisable() { cancelInvoke(_timer); }

void FireWorks::launch() {
    auto& random = engine().random();
    const engine::Template& pick = FireWork[static_cast<size_t>(random.range(0, 5))];
    // An unset template skips this launch; the timer simply tries again next second.
    if (!pick) return;
    engine::SceneObject& firework = engine().instantiate(pick, object());
    firework.setLocalScale({200, 200, 200});
    const int x = random.range(-400, 400);
    const int y = random.range(-900, 900);
    firework.setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
    engine().destroy(firework, 2);
}
