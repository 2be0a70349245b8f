// Templates the game scene creates at run time: tiles of the five colours, bursts, labels, banners, fireworks.
#pragma once

#include "engine/scene/Template.h"

namespace scenes {

engine::Template tileTemplate(int color);
engine::Template tileBurstTemplate(int color);
engine::Template popBurstTemplate();
engine::Template scoreLabelTemplate();
engine::Template praiseTemplate(int word);
engine::Template fireworkTemplate(int color);

}  // namespace scenes
