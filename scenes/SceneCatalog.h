// Every scene of the game by build index, registered on an engine.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

constexpr int kMainMenu = 0;
constexpr int kGame = 1;
constexpr int kDemo = 100;

void registerAll(engine::Engine& engine);

}  // namespace scenes
