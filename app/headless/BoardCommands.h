// Protocol commands of the board: `board` describes it, `tile ROW COL` taps a tile like the mouse would.
#pragma once

namespace app {

class HeadlessDriver;

void addBoardCommands(HeadlessDriver& driver);

}  // namespace app
