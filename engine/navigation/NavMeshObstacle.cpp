/*
 * Registers NavMeshObstacle as a component; its fields are declared in the header.
 */
#include "engine/navigation/NavMeshObstacle.h"

namespace oc {
OC_REGISTER_COMPONENT(NavMeshObstacle)
}
