#pragma once
// Draws the world: the main camera's view over the sky's gradient, then every other enabled
// camera whose rectangle is a part of the screen (the minimap) into that part. Each view shows
// the renderers in their material colours (blob shadows are renderers too), playing particles
// and lines.

#include "apps/client/PrimitiveRenderer.h"

namespace oc {
class Engine;
}

namespace overcity::client {

void PaintWorld(oc::Engine& engine, PrimitiveRenderer& gl, int width, int height);

}  // namespace overcity::client
