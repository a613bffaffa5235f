/*
 * Copies the component's settings into a NavMeshBuildSettings and hands them to the engine's
 * Navigation system, whose single mesh is replaced; a setting added here must be copied by hand.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/navigation/Navigation.h"

namespace oc {

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildSettings s;
    s.collectLayers = collectLayers;
    s.obstacleLayers = obstacleLayers;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxSlope = maxSlope;
    s.stepHeight = stepHeight;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    return Navigation::Of(engine()).Build(s);
}

OC_REGISTER_COMPONENT(NavMeshSurface)

}  // namespace oc
