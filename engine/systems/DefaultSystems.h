#pragma once
// The systems every engine builds unless its config names its own list, in the order their
// hooks run each frame. Installed as Engine::DefaultSystems() when the engine library loads.

#include <vector>

#include "engine/core/Engine.h"

namespace oc {

std::vector<SystemFactory> DefaultSystems();

}  // namespace oc
