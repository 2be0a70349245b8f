// A short notice of a text in the current language, in a given look or the toast layer's own.
#pragma once

#include <string_view>

#include "engine/scene/Template.h"

namespace board {

void showNotice(std::string_view text, const engine::Template& look);

}  // namespace board
