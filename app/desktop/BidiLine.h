// The desktop shapes each piece of a right-to-left line in its direction; the order itself is the engine's.
#pragma once

#include "engine/core/BidiLine.h"

namespace app {

using engine::DirectionalPiece;
using engine::visualPieces;

}  // namespace app
