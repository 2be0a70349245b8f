// Templates the game scene creates at run time: tiles of the five colours, bursts, labels, banners, fireworks.
#pragma once

#include <string>

#include "engine/scene/Template.h"

namespace scenes {

engine::Template tileTemplate(int color);
engine::Template tileBurstTemplate(int color);
engine::Template popBurstTemplate();
engine::Template scoreLabelTemplate();
engine::Template praiseTemplate(int word);
engine::Template fireworkTemplate(int color);
// Booster pieces: the marker over a chosen tile (drawn at 0.4 of its size) and the hammer graphic.
engine::Template selectBoxTemplate();
// The glow around each tile of the group under the pointer.
engine::Template groupOutlineTemplate();
engine::Template hammerTemplate();
// A reward marker on a tile of a large group; the marker of 5-7-tile groups must be named "PP".
engine::Template rewardMarkerTemplate(const char* name, const char* sprite);
// A coin on a tile, tagged with what it pays ("PP" or "Diamond").
engine::Template coinTemplate(const char* tag, std::string sprite);
// HUD pieces: a key icon and the short notice (an image with its text as child 0).
engine::Template keyTemplate();
engine::Template noticeTemplate();

}  // namespace scenes
