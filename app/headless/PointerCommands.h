// The protocol's resting mouse: `hover PATH` and `hover`.
#pragma once

namespace app {

class HeadlessDriver;

void addPointerCommands(HeadlessDriver& driver);

}  // namespace app
