// Protocol commands that reach into the game's subsystems (the board, cash-out, later ads and network).
#pragma once

namespace app {

class HeadlessDriver;

void addGameCommands(HeadlessDriver& driver);

}  // namespace app
