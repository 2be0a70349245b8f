// Keeps the sound library's own error lines off the console; the game logs one line when there is no device.
#pragma once

namespace app {

void silenceAlsaErrors();

}  // namespace app
