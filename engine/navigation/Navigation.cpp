/*
 * Builds a tiled navigation mesh from the scene's static colliders and answers position and path
 * queries on it. Build turns colliders into triangles and footprints, bins them by tile, takes the
 * tile data from a kept file or from BuildTile on several threads, and hands it to Detour. The
 * queries read mesh_ and query_, which are set up by a successful Build and dropped by Clear.
 * Build clears first, so after a failure no mesh remains and queries return false until another
 * build succeeds.
 */
#include "engine/navigation/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"

namespace oc {

namespace {

// The flag is the area's own bit, which lets a caller's area mask serve directly as Detour's
// include flags: area 0 gives flag 1.
constexpr unsigned short kWalkableFlag = 1u << Navigation::kWalkableArea;

// World-space input for one build. Entry t of triBounds belongs to the indices tris[3t] to tris[3t
// + 2]. The worker threads read it without locks, so it must not change once they start.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<Bounds> triBounds;
    struct Footprint {
        float corners[12];  // four corners, x y z
        float hmin, hmax;
        Bounds bounds;
    };
    std::vector<Footprint> obstacles;
    // Bounds of the triangles added so far, meaningful only once any is true.
    Bounds all;
    bool any = false;

    void AddBox(const Vec3& c, const Vec3& half, const Quat& q) {
        // Three floats make a vertex, so this is the index of the box's first corner.
        const int base = static_cast<int>(verts.size() / 3);
        Vec3 corner[8];
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
            // (binary 101) is +x, -y, +z. The face table depends on this numbering.
            const Vec3 l((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
            corner[i] = c + q * l;
            verts.insert(verts.end(), {corner[i].x, corner[i].y, corner[i].z});
        }
        // Faces wound so that the top (+y) face reads as walkable to Recast (counter-clockwise
        // seen from above in its right-handed sense).
        static const int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3},   // +y
                                          {0, 1, 5}, {0, 5, 4},   // -y
                                          {0, 2, 3}, {0, 3, 1},   // -z
                                          {4, 5, 7}, {4, 7, 6},   // +z
                                          {0, 4, 6}, {0, 6, 2},   // -x
                                          {1, 3, 7}, {1, 7, 5}};  // +x
        for (const auto& f : kFaces) {
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
            Bounds b = Bounds::FromMinMax(glm::min(glm::min(corner[f[0]], corner[f[1]]), corner[f[2]]),
                                          glm::max(glm::max(corner[f[0]], corner[f[1]]), corner[f[2]]));
            triBounds.push_back(b);
            if (!any) all = b, any = true;
            else all.Encapsulate(b);
        }
    }
    void AddObstacle(const Shape& s) {
        Footprint f;
        const Bounds b = s.Aabb();
        Vec3 c[4];
        if (s.kind == ShapeKind::Box) {
            for (int i = 0; i < 4; ++i) {
                // The corners go round the rectangle, (-,-), (+,-), (+,+), (-,+), because the cut
                // expects a polygon outline in order.
                const Vec3 l((i == 1 || i == 2) ? s.half.x : -s.half.x, 0, (i >= 2) ? s.half.z : -s.half.z);
                c[i] = s.center + s.rotation * l;
            }
        } else {
            // Other shapes are cut as their axis-aligned bounds, with the corners in the same
            // order.
            const Vec3 mn = b.min(), mx = b.max();
            c[0] = {mn.x, 0, mn.z}, c[1] = {mx.x, 0, mn.z}, c[2] = {mx.x, 0, mx.z}, c[3] = {mn.x, 0, mx.z};
        }
        for (int i = 0; i < 4; ++i) f.corners[i * 3] = c[i].x, f.corners[i * 3 + 1] = b.min().y, f.corners[i * 3 + 2] = c[i].z;
        // The extra metre above and below keeps surfaces lying exactly at the roof or base inside
        // the cut, even after rounding to voxels.
        f.hmin = b.min().y - 1.0f;
        f.hmax = b.max().y + 1.0f;
        f.bounds = b;
        obstacles.push_back(f);
    }
};

// Recast wants a right-handed-looking winding for walkable tests: the normal of (v0, v1, v2)
// is (v1 - v0) × (v2 - v0) in its own convention, which our left-handed corner order above
// satisfies for the top face. Checked by the tests (a flat ground gets a mesh).

struct TileBuild {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Frees the intermediate results on each way out of BuildTile. Stages that were not reached
    // are still null, which the Recast free functions accept.
    ~TileBuild() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Produces one tile's Detour data, which the caller owns and must release with dtFree or pass to
// the mesh. Null means either nothing walkable or a failed step; the caller treats both as an
// empty tile. It works on locals and constant input, so several threads can run it at once.
unsigned char* BuildTile(const Geometry& g, const std::vector<int>& candidates, const NavMeshBuildSettings& s, int tx,
                         int tz, const float* origin, int& dataSize) {
    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than asked. With 0.2 m cells, a 2 m agent takes 10 voxels and a 0.4 m step takes
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border lets erosion and region building near the edge see what lies in the neighbouring
    // tiles. A radius of 1 voxel gives a border of 4, so a 128-voxel tile is processed as 136 by
    // 136.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // The box is the tile grown by its border. With 0.5 m cells, 128-voxel tiles and a border of
    // 4, tile 1 spans 62 m to 130 m from the origin instead of 64 m to 128 m.
    cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = origin[1];
    cfg.bmin[2] = origin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = g.all.max().y + 1.0f;
    cfg.bmax[2] = origin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

    const Bounds tileBounds = Bounds::FromMinMax(Vec3(cfg.bmin[0], cfg.bmin[1] - 1, cfg.bmin[2]),
                                                 Vec3(cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]));
    std::vector<int> tris;
    for (int ti : candidates)
        if (const auto t = static_cast<std::size_t>(ti); g.triBounds[t].Intersects(tileBounds))
            tris.insert(tris.end(), {g.tris[t * 3], g.tris[t * 3 + 1], g.tris[t * 3 + 2]});
    // A tile without triangles ends here, before any Recast memory is allocated.
    if (tris.empty()) return nullptr;
    const int ntris = static_cast<int>(tris.size() / 3);
    // The full vertex array is passed on because the indices point into it; only the triangle list
    // is narrowed to this tile.
    const int nverts = static_cast<int>(g.verts.size() / 3);

    TileBuild b;
    b.hf = rcAllocHeightfield();
    if (!b.hf || !rcCreateHeightfield(&ctx, *b.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Zero is the null area, and marking raises only triangles within the slope limit. Steeper
    // ones are still rasterized, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, tris.data(), areas.data(), ntris, *b.hf, cfg.walkableClimb))
        return nullptr;
    // The filters run in this order on the raw spans: low steps become walkable, then ledges and
    // places with too little headroom are removed. They must precede the compact heightfield,
    // which keeps walkable spans only.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.hf);
    b.chf = rcAllocCompactHeightfield();
    if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf, *b.chf)) return nullptr;
    // Buildings: cut their whole footprint, or their roofs become unreachable islands.
    for (const auto& o : g.obstacles)
        if (o.bounds.Intersects(tileBounds))
            rcMarkConvexPolyArea(&ctx, o.corners, 4, o.hmin, o.hmax, RC_NULL_AREA, *b.chf);
    // Erosion comes after the footprints are cut, so that agents keep their radius from buildings
    // as well as from the mesh's outer edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return nullptr;
    // Monotone partitioning: several times faster than watershed, and streets are rectangles.
    if (!rcBuildRegionsMonotone(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset)) return nullptr;
    // No contours means that nothing walkable survived, an ordinary result for a tile full of
    // buildings.
    if (b.cset->nconts == 0) return nullptr;
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return nullptr;
    if (b.pmesh->npolys == 0) return nullptr;
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        // Recast's own walkable id is replaced by the engine's area number. A polygon also needs a
        // flag, since the query filter rejects those whose flags are 0.
        if (b.pmesh->areas[i] == RC_WALKABLE_AREA) {
            b.pmesh->areas[i] = Navigation::kWalkableArea;
            b.pmesh->flags[i] = kWalkableFlag;
        } else {
            b.pmesh->flags[i] = 0;
        }
    }
    dtNavMeshCreateParams p;
    // Zeroing leaves the detail mesh and off-mesh links absent, which Detour accepts.
    std::memset(&p, 0, sizeof(p));
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    // No detail mesh: a city is flat, polygon corners carry enough height, and Detour then
    // triangulates the polygons itself. Sampling detail was most of the build time.
    p.walkableHeight = s.agentHeight;
    // Detour takes the agent's sizes in world units, unlike the voxel counts in cfg.
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.stepHeight;
    p.tileX = tx;
    // Detour's second tile coordinate runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
    return data;
}

// --- the built tiles kept in the data directory ------------------------------------------
//
// A mesh depends only on the static geometry and the settings, so a stage built once loads its
// tiles from "<data>/navmesh/<key>.bin" on later visits instead of building them again. The
// file: a header (magic, format, key, tile count, checksum of what follows), then per tile
// its index, its size and Detour's own tile data. Anything that does not add up (a torn or
// edited file, another Detour) is ignored with one log line and the mesh is built afresh.

constexpr std::uint32_t kCacheMagic = 0x564E434F;  // "OCNV"
// Goes into both the header and the key, so a new number makes older files unused. BuildTile's
// fixed constants, such as the region areas, are not hashed: raise this number when they change,
// or tiles built with the old values will still be loaded.
constexpr std::uint32_t kCacheFormat = 1;

// Copied to and from the file as raw memory. Four 32-bit fields followed by two 64-bit ones leave
// no padding, 32 bytes in all; keep that when adding fields.
struct CacheHeader {
    std::uint32_t magic = kCacheMagic;
    std::uint32_t format = kCacheFormat;
    std::uint32_t detourVersion = DT_NAVMESH_VERSION;
    std::uint32_t tiles = 0;
    std::uint64_t key = 0;
    std::uint64_t checksum = 0;
};

struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void AddVector(const std::vector<T>& v) {
        // The length goes in first, so shifting elements from one vector to the next changes the
        // hash.
        const std::uint64_t n = v.size();
        Add(&n, sizeof(n));
        if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
    }
};

// Hashes what determines the tiles, using the settings after Build has clamped them. Values are
// hashed bit by bit and in order, so the same colliders found in another order give another key
// and a fresh build.
std::uint64_t CacheKey(const Geometry& g, const NavMeshBuildSettings& s) {
    Fnv f;
    f.Add(&kCacheFormat, sizeof(kCacheFormat));
    // Tiles are Detour's in-memory layout: another build of the library must not read them.
    const std::size_t layout[] = {sizeof(dtMeshHeader), sizeof(dtPoly), sizeof(dtPolyRef), sizeof(dtBVNode), sizeof(void*)};
    f.Add(layout, sizeof(layout));
    const float settings[] = {s.agentRadius, s.agentHeight, s.maxSlope, s.stepHeight, s.cellSize, s.cellHeight};
    f.Add(settings, sizeof(settings));
    f.Add(&s.tileSize, sizeof(s.tileSize));
    f.AddVector(g.verts);
    f.AddVector(g.tris);
    for (const auto& o : g.obstacles) {
        f.Add(o.corners, sizeof(o.corners));
        f.Add(&o.hmin, sizeof(o.hmin));
        f.Add(&o.hmax, sizeof(o.hmax));
    }
    return f.h;
}

// One grid cell's tile, stored at z * tw + x. Null data marks an empty tile. The bytes belong to
// this list until addTile accepts them.
struct BuiltTile {
    unsigned char* data = nullptr;
    int size = 0;
};

// Fills tiles (all empty on entry) from the file; false, with tiles left empty, when it is
// missing or does not add up.
bool LoadTiles(const std::filesystem::path& file, std::uint64_t key, std::vector<BuiltTile>& tiles) {
    if (!FileExists(file)) return false;
    std::string error;
    const auto text = ReadWholeFile(file, &error);
    // Frees the tiles already copied and empties their slots, so the caller can build into the
    // same list after a refusal.
    auto refuse = [&](const char* why) {
        Log::Info("Navigation: {} {}; building the mesh again", file.string(), why);
        for (BuiltTile& t : tiles) {
            dtFree(t.data);
            t = {};
        }
        return false;
    };
    if (!text) return refuse("cannot be read");
    CacheHeader h;
    if (text->size() < sizeof(h)) return refuse("is too short");
    std::memcpy(&h, text->data(), sizeof(h));
    if (h.magic != kCacheMagic || h.format != kCacheFormat || h.detourVersion != DT_NAVMESH_VERSION || h.key != key)
        return refuse("is of another format or geometry");
    Fnv sum;
    // The checksum covers only what follows the header; the header's fields are compared one by
    // one, and a wrong tile count shows up in the loop or as leftover bytes.
    sum.Add(text->data() + sizeof(h), text->size() - sizeof(h));
    if (sum.h != h.checksum) return refuse("is damaged");
    std::size_t at = sizeof(h);
    for (std::uint32_t i = 0; i < h.tiles; ++i) {
        std::uint32_t index = 0, size = 0;
        // at never passes the end of the text, so this subtraction cannot wrap.
        if (text->size() - at < sizeof(index) + sizeof(size)) return refuse("is damaged");
        std::memcpy(&index, text->data() + at, sizeof(index));
        std::memcpy(&size, text->data() + at + sizeof(index), sizeof(size));
        at += sizeof(index) + sizeof(size);
        // Refuses an index outside the grid, a repeated one, which would leak the first copy, and
        // a size too small for Detour's header or larger than what is left.
        if (index >= tiles.size() || tiles[index].data || size < sizeof(dtMeshHeader) || text->size() - at < size)
            return refuse("is damaged");
        // Detour's allocator is required, because the mesh later releases this memory with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) return refuse("does not fit in memory");
        std::memcpy(data, text->data() + at, size);
        at += size;
        tiles[index] = {data, static_cast<int>(size)};
    }
    if (at != text->size()) return refuse("is damaged");
    return true;
}

// Writes only the filled tiles, each with its grid index so that Load can put it back in place. A
// failed write costs only a rebuild on a later visit, so it is logged and not returned.
void SaveTiles(const std::filesystem::path& file, std::uint64_t key, const std::vector<BuiltTile>& tiles) {
    CacheHeader h;
    h.key = key;
    std::string body;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].data) continue;
        const auto index = static_cast<std::uint32_t>(i), size = static_cast<std::uint32_t>(tiles[i].size);
        body.append(reinterpret_cast<const char*>(&index), sizeof(index));
        body.append(reinterpret_cast<const char*>(&size), sizeof(size));
        body.append(reinterpret_cast<const char*>(tiles[i].data), size);
        ++h.tiles;
    }
    Fnv sum;
    sum.Add(body.data(), body.size());
    h.checksum = sum.h;
    // The header is copied out last, once the tile count and checksum are known.
    std::string content(reinterpret_cast<const char*>(&h), sizeof(h));
    content += body;
    std::string error;
    if (!WriteFileAtomically(file, content, &error)) Log::Info("Navigation: the mesh is not kept for later ({})", error);
}

}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
    // A kept mesh is written again only when its stage is built again, so the temporaries of
    // writes a crash cut short would stay for good: they go at every start.
    if (const auto& dataDir = engine_.config().dataDir; !dataDir.empty()) RemoveStaleTemporaries(dataDir / "navmesh");
}

Navigation::~Navigation() { Clear(); }

// Creates the system on first use; later calls return the same one.
Navigation& Navigation::Of(Engine& engine) {
    if (Navigation* n = engine.system<Navigation>()) return *n;
    return engine.AddSystem<Navigation>(engine);
}

int Navigation::GetAreaFromName(std::string_view name) { return name == "Walkable" ? kWalkableArea : -1; }

// Can be called at any time, since Detour's free functions accept null. The query goes first
// because it refers to the mesh, which takes its tiles' data with it.
void Navigation::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    tiles_ = 0;
}

void Navigation::OnSceneLoaded() {
    // The first enabled surface that builds on load wins, and others are ignored. With none, the
    // previous scene's mesh is dropped.
    for (NavMeshSurface* s : engine_.world().FindObjectsOfType<NavMeshSurface>())
        if (s->enabled() && s->buildOnSceneLoad) {
            s->BuildNavMesh();
            return;
        }
    Clear();
}

bool Navigation::Build(const NavMeshBuildSettings& settings) {
    Clear();
    NavMeshBuildSettings s = settings;
    // The lower bounds keep the divisions below away from zero, and the tile clamp bounds the
    // memory of one tile.
    s.cellSize = std::max(s.cellSize, 0.05f);
    s.cellHeight = std::max(s.cellHeight, 0.05f);
    s.tileSize = std::clamp(s.tileSize, 16, 1024);
    Geometry g;
    for (Collider* c : engine_.world().FindObjectsOfType<Collider>()) {
        // Only static solid colliders shape the mesh; whatever a body moves would leave it out of
        // date.
        if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
        const std::uint32_t bit = 1u << std::clamp(c->object().layer(), 0, 31);
        const Shape sh = c->WorldShape();
        // A collider on an obstacle layer gives a footprint and also triangles, even when
        // collectLayers leaves its layer out.
        if (bit & s.obstacleLayers) g.AddObstacle(sh);
        if (!(bit & s.collectLayers) && !(bit & s.obstacleLayers)) continue;
        if (sh.kind == ShapeKind::Box) {
            g.AddBox(sh.center, sh.half, sh.rotation);
        } else {
            // Shapes other than boxes enter as their axis-aligned bounds, so a sphere counts as a
            // cube.
            const Bounds b = sh.Aabb();
            g.AddBox(b.center, b.extents, Quat(1, 0, 0, 0));
        }
    }
    if (!g.any) {
        Log::Info("Navigation: no static colliders to build a navigation mesh on");
        return false;
    }
    const float tileWorld = s.tileSize * s.cellSize;
    const Vec3 mn = g.all.min(), mx = g.all.max();
    // The origin lies a metre under the lowest point, so the lowest surfaces fall inside the voxel
    // field.
    const float origin[3] = {mn.x, mn.y - 1.0f, mn.z};
    // Rounds up to cover the whole area: with 64 m tiles, 200 m of ground needs 4. A flat extent
    // of zero still gets one.
    const int tw = std::max(1, static_cast<int>(std::ceil((mx.x - mn.x) / tileWorld)));
    const int th = std::max(1, static_cast<int>(std::ceil((mx.z - mn.z) / tileWorld)));
    // 32-bit polygon references: tile and polygon bits share 22 bits.
    int tileBits = 0;
    while ((1 << tileBits) < tw * th) ++tileBits;
    // tileBits is the smallest power of two that holds the grid: 12 tiles need 4 bits. The cap of
    // 14 leaves at least 8 bits, or 256 polygons, per tile.
    if (tileBits > 14) {
        Log::Warning("Navigation: {} × {} tiles is too many; raise the cell or tile size", tw, th);
        return false;
    }
    // With 4 tile bits, 18 remain, enough for 262144 polygons in a tile.
    const int polyBits = 22 - tileBits;
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, origin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        Log::Warning("Navigation: could not set up the navigation mesh");
        Clear();
        return false;
    }
    // Triangles binned by tile (with the border margin), so a tile reads only its own.
    std::vector<std::vector<int>> bins(static_cast<std::size_t>(tw * th));
    // Matches the border in BuildTile plus one spare cell, so a change there must be repeated here
    // or tiles would miss triangles at their edges. A 0.5 m radius with 0.5 m cells gives 2.5 m,
    // against a 2 m border.
    const float margin = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize + s.cellSize;
    for (std::size_t t = 0; t < g.triBounds.size(); ++t) {
        const Vec3 a = g.triBounds[t].min(), b = g.triBounds[t].max();
        // The range is clamped to the grid. With 64 m tiles and a 2.5 m margin, a triangle from 63
        // m to 65 m goes into tiles 0 and 1.
        const int x0 = std::max(0, static_cast<int>(std::floor((a.x - margin - origin[0]) / tileWorld)));
        const int x1 = std::min(tw - 1, static_cast<int>(std::floor((b.x + margin - origin[0]) / tileWorld)));
        const int z0 = std::max(0, static_cast<int>(std::floor((a.z - margin - origin[2]) / tileWorld)));
        const int z1 = std::min(th - 1, static_cast<int>(std::floor((b.z + margin - origin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins[static_cast<std::size_t>(z * tw + x)].push_back(static_cast<int>(t));
    }
    std::vector<BuiltTile> built(static_cast<std::size_t>(tw * th));
    const std::uint64_t key = CacheKey(g, s);
    const std::filesystem::path& dataDir = engine_.config().dataDir;
    const std::filesystem::path cacheFile =
        dataDir.empty() ? std::filesystem::path() : dataDir / "navmesh" / fmt::format("{:016x}.bin", key);
    // Without a data directory nothing is read or kept. A failed load leaves the list empty, ready
    // for the workers.
    const bool kept = !cacheFile.empty() && LoadTiles(cacheFile, key, built);
    if (!kept) {
        // Tiles build independently on a few worker threads; adding them to the mesh stays here.
        std::atomic<int> next{0};
        auto work = [&] {
            // The atomic counter hands out each tile once, and a worker writes only to that tile's
            // slot in a list of fixed size, so no lock is needed.
            for (int i = next++; i < tw * th; i = next++) {
                BuiltTile& out = built[static_cast<std::size_t>(i)];
                out.data = BuildTile(g, bins[static_cast<std::size_t>(i)], s, i % tw, i / tw, origin, out.size);
            }
        };
        const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
        // The calling thread is one of the workers, so 8 cores and 12 tiles mean 4 workers but
        // only 3 new threads, and a single tile starts none.
        const int workers = static_cast<int>(std::min<unsigned>(std::min(hw, 4u), static_cast<unsigned>(tw * th)));
        std::vector<std::thread> pool;
        for (int i = 1; i < workers; ++i) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
        // Saving must come before addTile, which writes links between tiles into the same memory.
        if (!cacheFile.empty()) SaveTiles(cacheFile, key, built);
    }
    for (BuiltTile& b : built) {
        if (!b.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the bytes once it accepts them; after a refusal
        // they are still ours to free.
        if (dtStatusFailed(mesh_->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(b.data);
        else ++tiles_;
    }
    if (tiles_ == 0) {
        Log::Info("Navigation: the static colliders give no walkable surface");
        Clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    // The query is bound to a finished mesh. 4096 is the size of its search node pool, which
    // limits how far one path search can spread.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) {
        Clear();
        return false;
    }
    if (kept) Log::Info("Navigation: read {} tiles from {}", tiles_, cacheFile.string());
    else Log::Info("Navigation: built {} tiles", tiles_);
    return true;
}

namespace {
// A polygon passes when it shares a flag with the mask. Detour's flags are 16 bits wide, so only
// areas 0 to 15 can be selected; a mask of -1 selects them all.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}
}  // namespace

bool Navigation::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    hit.position = source;
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!query_ || !(maxDistance > 0)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing still counts as success in Detour, so the reference must be checked too.
    if (dtStatusFailed(query_->findNearestPoly(&source.x, ext, &filter, &ref, nearest)) || !ref) return false;
    const Vec3 p(nearest[0], nearest[1], nearest[2]);
    const float d = glm::length(p - source);
    // The search covers a box, whose corners lie beyond maxDistance: with a limit of 4, a point 3
    // away on each axis is 5.2 away and is refused.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.mask = 1 << area;
    return true;
}

bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const {
    // The path is reset first and its status set last, so each early return leaves it empty and
    // invalid.
    path.ClearCorners();
    if (!query_) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    // Both ends snap to the mesh within 2 m sideways and 4 m up or down; farther from it there is
    // no path.
    const float ext[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, ext, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, ext, &filter, &endRef, end);
    if (!startRef || !endRef) return false;
    // Bounds the stack arrays. A route through more polygons is cut short and reported as partial.
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPolys)) || npolys == 0)
        return false;
    float target[3] = {end[0], end[1], end[2]};
    // When the goal cannot be reached, Detour still succeeds with a route to the nearest polygon
    // it found, so the last polygon tells the two cases apart.
    const bool complete = polys[npolys - 1] == endRef;
    // A partial path ends at the point of its last polygon closest to the goal, since the goal
    // itself lies outside the route.
    if (!complete) query_->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
    float straight[kMaxPolys * 3];
    int nstraight = 0;
    // Pulls the polygon route tight into start, turns and end.
    if (dtStatusFailed(query_->findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &nstraight, kMaxPolys)))
        return false;
    NavMeshPath::Reserve(path.corners, static_cast<std::size_t>(nstraight));
    for (int i = 0; i < nstraight; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

}  // namespace oc
