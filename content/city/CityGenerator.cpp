#include "content/city/CityGenerator.h"

#include <algorithm>
#include <fmt/format.h>

#include "content/city/CityDescription.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

OC_REGISTER_COMPONENT(city::CityGenerator)

namespace city {

void CityGenerator::DeclareFields(oc::Fields<CityGenerator>& f) { f.Add("description", &CityGenerator::description); }

namespace {

int LayerOr(oc::Engine& e, const char* name) {
    const int l = e.layers().NameToLayer(name);
    return l < 0 ? 0 : l;
}

oc::Object* Slab(oc::World& w, oc::Transform* parent, const std::string& name, const oc::Vec3& centre,
                 const oc::Vec3& size, oc::Material* material, int layer, bool collider) {
    oc::Object* o = w.CreateObject(name, parent);
    o->SetLayer(layer);
    o->transform().SetLocalPosition(centre);
    auto* r = o->AddComponent<oc::Renderer>();
    r->size = size;
    if (material) r->SetSharedMaterial(material);
    if (collider) o->AddComponent<oc::BoxCollider>()->size = size;
    return o;
}

}  // namespace

void CityGenerator::OnCreate() {
    if (!description) {
        oc::Log::Error("'{}': the city generator has no description; give it a CityDescription asset", object().name());
        return;
    }
    Build(*description);
}

void CityGenerator::Build(const CityDescription& d) {
    oc::Engine& e = engine();
    oc::World& w = e.world();
    oc::Random rng(d.seed);
    const int groundLayer = LayerOr(e, "Ground"), buildingLayer = LayerOr(e, "Building");
    const float pitch = d.pitch();
    const float width = d.blocksX * pitch + d.streetWidth, depth = d.blocksZ * pitch + d.streetWidth;

    // The ground is the street surface; its top is y = 0.
    Slab(w, &transform(), "Ground", {0, -0.5f, 0}, {width + 40, 1, depth + 40}, d.groundMaterial, groundLayer, true);

    oc::Object* streets = w.CreateObject("Streets", &transform());
    for (int i = 0; i <= d.blocksX; ++i)
        Slab(w, &streets->transform(), fmt::format("StreetX{}", i), {d.StreetCentre(i, d.blocksX), 0.01f, 0},
             {d.streetWidth, 0.02f, depth}, d.roadMaterial, groundLayer, false);
    for (int j = 0; j <= d.blocksZ; ++j)
        Slab(w, &streets->transform(), fmt::format("StreetZ{}", j), {0, 0.01f, d.StreetCentre(j, d.blocksZ)},
             {width, 0.02f, d.streetWidth}, d.roadMaterial, groundLayer, false);

    oc::Object* blocks = w.CreateObject("Blocks", &transform());
    oc::Object* walk = w.CreateObject("Sidewalks", &transform());
    auto* area = walk->AddComponent<oc::WaypointArea>();
    std::vector<std::vector<oc::Waypoint*>> corners(static_cast<std::size_t>(d.blocksX * d.blocksZ));
    for (int i = 0; i < d.blocksX; ++i)
        for (int j = 0; j < d.blocksZ; ++j) {
            const float cx = d.BlockCentre(i, d.blocksX), cz = d.BlockCentre(j, d.blocksZ);
            oc::Object* block = w.CreateObject(fmt::format("Block{}_{}", i, j), &blocks->transform());
            block->transform().SetLocalPosition({cx, 0, cz});
            // The raised sidewalk is the block's base; buildings stand on it inside the kerb.
            Slab(w, &block->transform(), "Sidewalk", {0, d.sidewalkHeight * 0.5f, 0},
                 {d.blockSize, d.sidewalkHeight, d.blockSize}, d.sidewalkMaterial, groundLayer, true);
            const float inner = d.blockSize * 0.5f - d.sidewalkWidth;
            const int count = rng.Range(d.buildingsPerBlockMin, d.buildingsPerBlockMax + 1);
            // Buildings fill the block's quarters in a shuffled order, so they never overlap.
            std::vector<int> quarters{0, 1, 2, 3};
            rng.Shuffle(quarters);
            for (int b = 0; b < std::min(count, 4); ++b) {
                const float fx = rng.Range(d.footprintMin, std::min(d.footprintMax, inner));
                const float fz = rng.Range(d.footprintMin, std::min(d.footprintMax, inner));
                const float h = rng.Range(d.heightMin, d.heightMax);
                const float qx = (quarters[b] & 1) ? 1.0f : -1.0f, qz = (quarters[b] & 2) ? 1.0f : -1.0f;
                const oc::Vec3 centre{qx * inner * 0.5f, d.sidewalkHeight + h * 0.5f, qz * inner * 0.5f};
                oc::Material* m = d.buildingMaterials.empty()
                                      ? nullptr
                                      : d.buildingMaterials[static_cast<std::size_t>(
                                            rng.Range(0, static_cast<int>(d.buildingMaterials.size())))];
                oc::Object* building = Slab(w, &block->transform(), fmt::format("Building{}", b), centre, {fx, h, fz},
                                            m, buildingLayer, true);
                building->SetTag("Climbable");
                ++buildings_;
            }
            // Waypoints at the four sidewalk corners, linked around the block.
            const float edge = d.blockSize * 0.5f - d.sidewalkWidth * 0.5f;
            auto& c = corners[static_cast<std::size_t>(i * d.blocksZ + j)];
            for (const oc::Vec2 k : {oc::Vec2(-1, -1), oc::Vec2(1, -1), oc::Vec2(1, 1), oc::Vec2(-1, 1)})
                c.push_back(area->AddWaypoint({cx + k.x * edge, d.sidewalkHeight, cz + k.y * edge}, 1.5f));
            for (int k = 0; k < 4; ++k) oc::WaypointArea::Link(*c[static_cast<std::size_t>(k)], *c[static_cast<std::size_t>((k + 1) % 4)]);
        }
    // Crossings: each corner links to the facing corner of the next block along x and z.
    for (int i = 0; i < d.blocksX; ++i)
        for (int j = 0; j < d.blocksZ; ++j) {
            auto& c = corners[static_cast<std::size_t>(i * d.blocksZ + j)];
            if (i + 1 < d.blocksX) {
                auto& n = corners[static_cast<std::size_t>((i + 1) * d.blocksZ + j)];
                oc::WaypointArea::Link(*c[1], *n[0]);
                oc::WaypointArea::Link(*c[2], *n[3]);
            }
            if (j + 1 < d.blocksZ) {
                auto& n = corners[static_cast<std::size_t>(i * d.blocksZ + j + 1)];
                oc::WaypointArea::Link(*c[3], *n[0]);
                oc::WaypointArea::Link(*c[2], *n[1]);
            }
        }

    // Junctions at every street crossing, with a road node on each approach, in the lane
    // that drives toward the junction (traffic keeps to the right).
    oc::Object* junctions = w.CreateObject("Junctions", &transform());
    const float lane = d.streetWidth * 0.25f, approach = d.streetWidth * 0.5f + 2;
    for (int i = 0; i <= d.blocksX; ++i)
        for (int j = 0; j <= d.blocksZ; ++j) {
            oc::Object* jn = w.CreateObject(fmt::format("Junction{}_{}", i, j), &junctions->transform());
            jn->transform().SetLocalPosition({d.StreetCentre(i, d.blocksX), 0, d.StreetCentre(j, d.blocksZ)});
            const struct {
                const char* name;
                oc::Vec3 offset;
                float yaw;
            } nodes[] = {
                {"FromSouth", {lane, 0, -approach}, 0},
                {"FromNorth", {-lane, 0, approach}, 180},
                {"FromWest", {-approach, 0, -lane}, 90},
                {"FromEast", {approach, 0, lane}, 270},
            };
            for (const auto& n : nodes) {
                oc::Object* node = w.CreateObject(n.name, &jn->transform());
                node->SetLayer(LayerOr(e, "RoadNode"));
                node->transform().SetLocalPosition(n.offset);
                node->transform().SetLocalEulerAngles({0, n.yaw, 0});
            }
            ++junctions_;
        }

    // Pedestrians and enemies walk the streets and sidewalks; buildings are cut out.
    auto* surface = object().AddComponent<oc::NavMeshSurface>();
    surface->collectLayers = (1u << groundLayer) | (1u << buildingLayer);
    surface->obstacleLayers = 1u << buildingLayer;
}

}  // namespace city
