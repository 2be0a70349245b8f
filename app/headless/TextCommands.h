// The protocol's text entry: `type PATH TEXT`.
#pragma once

namespace app {

class HeadlessDriver;

void addTextCommands(HeadlessDriver& driver);

}  // namespace app
