// The protocol's keyboard: `key NAME`.
#pragma once

namespace app {

class HeadlessDriver;

void addKeyCommands(HeadlessDriver& driver);

}  // namespace app
