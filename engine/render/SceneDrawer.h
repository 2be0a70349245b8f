// Draws the scene tree through a renderer in the order taps see it: what is drawn later is in front.
#pragma once

namespace engine {

class Engine;
class Renderer;

// The scene root's tree, then the persistent root's: each object before its children, children in
// order; inactive objects and their subtrees, disabled graphics and destroyed ones are skipped.
void drawScene(Engine& engine, Renderer& renderer);

}  // namespace engine
