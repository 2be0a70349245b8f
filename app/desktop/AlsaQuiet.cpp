// ALSA prints its configuration errors straight to stderr unless given a handler of its own.
#include "app/desktop/AlsaQuiet.h"

#include <alsa/asoundlib.h>

namespace app {
namespace {

void ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaErrors() { snd_lib_error_set_handler(&ignore); }

}  // namespace app
