#pragma once
// Navigation: the engine's navigation mesh (Recast builds it in tiles, Detour answers
// queries). Areas: "Walkable" is area 0 (mask bit 1 << 0); kAllAreas selects every area.
// Positions are world metres.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace oc {

class NavMeshCache;
class NavMeshSurface;

struct NavMeshBuildSettings {
    std::uint32_t collectLayers = ~0u;
    std::uint32_t obstacleLayers = 0;
    float agentRadius = 0.5f, agentHeight = 2.0f, maxSlope = 45, stepHeight = 0.4f;
    float cellSize = 0.5f, cellHeight = 0.2f;
    int tileSize = 128;
};

class Navigation : public EngineSystem {
public:
    static constexpr int kAllAreas = -1;
    static constexpr int kWalkableArea = 0;

    explicit Navigation(Engine& engine);
    ~Navigation() override;
    static Navigation& Of(Engine& engine);
    static Navigation& Instance() { return Of(Engine::Current()); }
    // "Walkable" → 0; unknown names → -1.
    static int GetAreaFromName(std::string_view name);

    // Replaces the mesh with one built from the world's static colliders. False (one log line)
    // when there is nothing to build on.
    bool Build(const NavMeshBuildSettings& settings);
    void Clear();
    bool hasMesh() const { return query_ != nullptr; }
    int tileCount() const { return tiles_; }

    // The nearest mesh point within maxDistance of source over the areas in areaMask.
    bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas) const;
    // A path over the areas in areaMask. True with a complete or partial path; the ends must
    // lie within a couple of metres of the mesh.
    bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;

    void OnSceneLoaded() override;

private:
    // Adds the tiles stored under key to the fresh mesh; false (mesh fresh again) when there
    // are none or they do not load.
    bool AddStoredTiles(const NavMeshCache& cache, std::uint64_t key, int tileCount);
    // The query over the tiles added, or false (mesh cleared) when there are none.
    bool FinishMesh();

    Engine& engine_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int tiles_ = 0;
};

}  // namespace oc
