#pragma once
// NavMeshSurface: put one in a scene to get a navigation mesh built when the scene loads. The
// mesh covers the static solid colliders (no body, not triggers) on collectLayers; colliders
// on obstacleLayers (buildings) cut their footprint out, so their roofs never become islands.
// Every polygon gets the area "Walkable" (0).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class NavMeshSurface : public Component {
    OC_COMPONENT(NavMeshSurface)
public:
    std::uint32_t collectLayers = ~0u;
    std::uint32_t obstacleLayers = 0;
    float agentRadius = 0.5f;   // metres
    float agentHeight = 2.0f;
    float maxSlope = 45;        // degrees
    float stepHeight = 0.4f;
    float cellSize = 0.5f;      // voxel edge; finer is slower (0.3 triples a city's build time)
    float cellHeight = 0.2f;
    int tileSize = 128;         // voxels per tile edge
    bool buildOnSceneLoad = true;

    // Builds the engine's navigation mesh from this surface's settings now.
    bool BuildNavMesh();

    static void DeclareFields(Fields<NavMeshSurface>& f) {
        f.Add("collectLayers", &NavMeshSurface::collectLayers);
        f.Add("obstacleLayers", &NavMeshSurface::obstacleLayers);
        f.Add("agentRadius", &NavMeshSurface::agentRadius);
        f.Add("agentHeight", &NavMeshSurface::agentHeight);
        f.Add("maxSlope", &NavMeshSurface::maxSlope);
        f.Add("stepHeight", &NavMeshSurface::stepHeight);
        f.Add("cellSize", &NavMeshSurface::cellSize);
        f.Add("cellHeight", &NavMeshSurface::cellHeight);
        f.Add("tileSize", &NavMeshSurface::tileSize);
        f.Add("buildOnSceneLoad", &NavMeshSurface::buildOnSceneLoad);
    }
};

}  // namespace oc
