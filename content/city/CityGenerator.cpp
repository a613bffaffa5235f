/*
 * Turns one CityDescription into a whole city in a single pass when the component is created.
 * OnCreate checks the description and hands it to Build, which lays ground, streets and blocks,
 * calls BuildBorders and BuildTraffic on the way, and adds the navigation surface last. Slab makes
 * nearly all the visible boxes, while the seeded random generator in Build decides only the
 * buildings. BuildTraffic creates the junctions first, then the roads that link to them, then
 * numbers the exits, because BuildLamp and BuildPosts need finished junctions and exits. The road
 * objects stay inactive until that wiring is complete.
 */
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
#include "game/vehicles/Node.h"
#include "game/vehicles/GenTrafficLight.h"
#include "game/vehicles/TrafficLight.h"
#include "game/vehicles/TrafficLights2.h"
#include "game/vehicles/WaysControl.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

OC_REGISTER_COMPONENT(city::CityGenerator)

namespace city {

// Only the description is declared as a field; the building and junction counts are results of the
// build.
void CityGenerator::DeclareFields(oc::Fields<CityGenerator>& f) { f.Add("description", &CityGenerator::description); }

namespace {

// An unknown layer name falls back to layer 0, so the result can be used as a shift count in the
// navigation masks. Two missing names therefore share one layer and those masks cannot tell them
// apart.
int LayerOr(oc::Engine& e, const char* name) {
    const int l = e.layers().NameToLayer(name);
    return l < 0 ? 0 : l;
}

// The centre is relative to the parent, and the size goes into the renderer and collider rather
// than into the transform's scale, so children added later are not stretched. A null material
// leaves the renderer's own, and without a collider the slab is only visual. Callers use the
// returned object to tag or reshape it.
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

// Without a description nothing is created and both counts stay 0.
void CityGenerator::OnCreate() {
    if (!description) {
        oc::Log::Error("'{}': the city generator has no description; give it a CityDescription asset", object().name());
        return;
    }
    Build(*description);
}

// Expects to run once per object: it adds to the counts and creates new children without clearing
// old ones. The same seed and description give the same buildings, as long as the order of the
// random draws is kept; an extra draw shifts every later one.
void CityGenerator::Build(const CityDescription& d) {
    oc::Engine& e = engine();
    oc::World& w = e.world();
    oc::Random rng(d.seed);
    const int groundLayer = LayerOr(e, "Ground"), buildingLayer = LayerOr(e, "Building");
    const float pitch = d.pitch();
    // A row of n blocks is bordered by n + 1 streets, hence one more street width after the last
    // pitch.
    const float width = d.blocksX * pitch + d.streetWidth, depth = d.blocksZ * pitch + d.streetWidth;

    // The ground is the street surface; its top is y = 0. It is deep, so that a body driven
    // down hard (a blast from above, a fall from a tornado's throw) is pushed back up instead
    // of through its far side within one step.
    const float groundX = width + 40, groundZ = depth + 40;
    constexpr float kGroundDepth = 20;
    Slab(w, &transform(), "Ground", {0, -kGroundDepth * 0.5f, 0}, {groundX, kGroundDepth, groundZ}, d.groundMaterial,
         groundLayer, true);
    BuildBorders(d, groundX, groundZ);

    oc::Object* streets = w.CreateObject("Streets", &transform());
    // Runs to blocksX inclusive, for the closing street. Each slab is 0.02 thick and centred at
    // 0.01, so it rests on the ground's top instead of sharing its plane. It has no collider:
    // bodies stand on the ground below.
    for (int i = 0; i <= d.blocksX; ++i)
        Slab(w, &streets->transform(), fmt::format("StreetX{}", i), {d.StreetCentre(i, d.blocksX), 0.01f, 0},
             {d.streetWidth, 0.02f, depth}, d.roadMaterial, groundLayer, false);
    for (int j = 0; j <= d.blocksZ; ++j)
        Slab(w, &streets->transform(), fmt::format("StreetZ{}", j), {0, 0.01f, d.StreetCentre(j, d.blocksZ)},
             {width, 0.02f, d.streetWidth}, d.roadMaterial, groundLayer, false);

    oc::Object* blocks = w.CreateObject("Blocks", &transform());
    oc::Object* walk = w.CreateObject("Sidewalks", &transform());
    auto* area = walk->AddComponent<oc::WaypointArea>();
    // One flat list of corner waypoints per block, indexed i * blocksZ + j. The crossings pass
    // below needs it, since a block's higher neighbours do not exist yet while the block is being
    // built.
    std::vector<std::vector<oc::Waypoint*>> corners(static_cast<std::size_t>(d.blocksX * d.blocksZ));
    for (int i = 0; i < d.blocksX; ++i)
        for (int j = 0; j < d.blocksZ; ++j) {
            const float cx = d.BlockCentre(i, d.blocksX), cz = d.BlockCentre(j, d.blocksZ);
            oc::Object* block = w.CreateObject(fmt::format("Block{}_{}", i, j), &blocks->transform());
            block->transform().SetLocalPosition({cx, 0, cz});
            // The raised sidewalk is the block's base; buildings stand on it inside the kerb.
            Slab(w, &block->transform(), "Sidewalk", {0, d.sidewalkHeight * 0.5f, 0},
                 {d.blockSize, d.sidewalkHeight, d.blockSize}, d.sidewalkMaterial, groundLayer, true);
            // Half the block without its sidewalk, which is also the side of one building quarter.
            // With blockSize 40 and sidewalkWidth 4 it is 16: quarter centres lie at 8 either way,
            // and a footprint of at most 16 reaches from the block's middle to the sidewalk's
            // inner edge, no further.
            const float inner = d.blockSize * 0.5f - d.sidewalkWidth;
            // The integer range excludes its upper end, so the + 1 lets buildingsPerBlockMax
            // itself be drawn.
            const int count = rng.Range(d.buildingsPerBlockMin, d.buildingsPerBlockMax + 1);
            // Buildings fill the block's quarters in a shuffled order, so they never overlap.
            std::vector<int> quarters{0, 1, 2, 3};
            rng.Shuffle(quarters);
            // There are only four quarters, so a larger count is cut to 4.
            for (int b = 0; b < std::min(count, 4); ++b) {
                const float fx = rng.Range(d.footprintMin, std::min(d.footprintMax, inner));
                const float fz = rng.Range(d.footprintMin, std::min(d.footprintMax, inner));
                const float h = rng.Range(d.heightMin, d.heightMax);
                // Bit 0 of the quarter picks the x side and bit 1 the z side: quarter 2 gives x =
                // -1, z = +1.
                const float qx = (quarters[b] & 1) ? 1.0f : -1.0f, qz = (quarters[b] & 2) ? 1.0f : -1.0f;
                // Half the height is added so that the base rests on the sidewalk: a height of 10
                // on a 0.2 sidewalk is centred at 5.2.
                const oc::Vec3 centre{qx * inner * 0.5f, d.sidewalkHeight + h * 0.5f, qz * inner * 0.5f};
                // An empty material list makes no random draw, so adding the first material also
                // changes the sizes of the buildings that follow.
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
            // The order matters, as the crossings below pick corners by index: 0 is (-x, -z), 1 is
            // (+x, -z), 2 is (+x, +z) and 3 is (-x, +z). The y of each Vec2 stands for z.
            for (const oc::Vec2 k : {oc::Vec2(-1, -1), oc::Vec2(1, -1), oc::Vec2(1, 1), oc::Vec2(-1, 1)})
                c.push_back(area->AddWaypoint({cx + k.x * edge, d.sidewalkHeight, cz + k.y * edge}, 1.5f));
            // The modulo closes the ring by linking corner 3 back to corner 0.
            for (int k = 0; k < 4; ++k) oc::WaypointArea::Link(*c[static_cast<std::size_t>(k)], *c[static_cast<std::size_t>((k + 1) % 4)]);
        }
    // Crossings: each corner links to the facing corner of the next block along x and z.
    for (int i = 0; i < d.blocksX; ++i)
        for (int j = 0; j < d.blocksZ; ++j) {
            auto& c = corners[static_cast<std::size_t>(i * d.blocksZ + j)];
            // Looking only toward the higher neighbour makes each pair of blocks link once. This
            // block's +x corners, 1 and 2, face the next block's -x corners, 0 and 3, so each link
            // goes straight over the street.
            if (i + 1 < d.blocksX) {
                auto& n = corners[static_cast<std::size_t>((i + 1) * d.blocksZ + j)];
                oc::WaypointArea::Link(*c[1], *n[0]);
                oc::WaypointArea::Link(*c[2], *n[3]);
            }
            // The same along z: the +z corners, 3 and 2, face the next block's -z corners, 0 and
            // 1.
            if (j + 1 < d.blocksZ) {
                auto& n = corners[static_cast<std::size_t>(i * d.blocksZ + j + 1)];
                oc::WaypointArea::Link(*c[3], *n[0]);
                oc::WaypointArea::Link(*c[2], *n[1]);
            }
        }

    BuildTraffic(d);

    // Pedestrians and enemies walk the streets and sidewalks; buildings are cut out.
    auto* surface = object().AddComponent<oc::NavMeshSurface>();
    // Buildings are in both masks, so they are collected as geometry and also treated as
    // obstacles. The road nodes' and borders' layers are not listed here.
    surface->collectLayers = (1u << groundLayer) | (1u << buildingLayer);
    surface->obstacleLayers = 1u << buildingLayer;
}

void CityGenerator::BuildBorders(const CityDescription& d, float groundX, float groundZ) {
    // A height or thickness of zero or less is the way to ask for a city without walls.
    if (d.borderHeight <= 0 || d.borderThickness <= 0) return;
    oc::World& w = engine().world();
    const int layer = LayerOr(engine(), "Obstacle");
    oc::Object* root = w.CreateObject("Borders", &transform());
    // Each wall's centre is pulled in by half its thickness, so its outer face is flush with the
    // ground's edge: with groundZ 200 and thickness 2 the north wall is centred at 99 and covers
    // 98 to 100.
    const float t = d.borderThickness, h = d.borderHeight;
    // On the ground's last metres, so nothing reaches its edge; the x walls overlap the corners.
    const struct {
        const char* name;
        oc::Vec3 centre, size;
    } walls[] = {{"BorderNorth", {0, h * 0.5f, (groundZ - t) * 0.5f}, {groundX, h, t}},
                 {"BorderSouth", {0, h * 0.5f, -(groundZ - t) * 0.5f}, {groundX, h, t}},
                 {"BorderEast", {(groundX - t) * 0.5f, h * 0.5f, 0}, {t, h, groundZ}},
                 {"BorderWest", {-(groundX - t) * 0.5f, h * 0.5f, 0}, {t, h, groundZ}}};
    for (const auto& wall : walls)
        Slab(w, &root->transform(), wall.name, wall.centre, wall.size, d.borderMaterial, layer, true)->SetTag("Border");
}

// Works in passes that must keep their order: junctions, roads between them, exits numbered per
// junction, lights on those exits, then activation.
void CityGenerator::BuildTraffic(const CityDescription& d) {
    oc::Engine& e = engine();
    oc::World& w = e.world();
    const int nodeLayer = LayerOr(e, "RoadNode");
    // At least two nodes are needed: the spacing below divides by perRoad - 1, and each end of a
    // road needs its own exit.
    const int perRoad = std::max(2, d.roadNodes);
    const float approach = d.streetWidth * 0.5f + d.exitNodeSetback;  // exit nodes stand outside the crossing
    const int nx = d.blocksX + 1, nz = d.blocksZ + 1;  // crossings along x and z

    // Built inactive, so that every node is linked before it checks its neighbours.
    oc::Object* roads = w.CreateObject("Roads", &transform());
    oc::Object* junctionRoot = w.CreateObject("Junctions", &transform());
    roads->SetActive(false);
    junctionRoot->SetActive(false);

    std::vector<WaysControl*> junctions(static_cast<std::size_t>(nx * nz));
    // The stride here is nz, one more than the blocksZ used for the sidewalk corners, because
    // crossings outnumber blocks by one along each axis.
    auto junctionAt = [&](int i, int j) { return junctions[static_cast<std::size_t>(i * nz + j)]; };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            oc::Object* jn = w.CreateObject(fmt::format("Junction{}_{}", i, j), &junctionRoot->transform());
            jn->transform().SetLocalPosition({d.StreetCentre(i, d.blocksX), 0, d.StreetCentre(j, d.blocksZ)});
            auto* wc = jn->AddComponent<WaysControl>();
            wc->isWayControl = true;
            wc->parentPath = jn->name();
            junctions[static_cast<std::size_t>(i * nz + j)] = wc;
            ++junctions_;
        }

    // One road per street between two neighbouring crossings, its nodes on the centre line named
    // "1".."n" from the crossing at lower x or z; first() and last() are its exits.
    struct Road {
        Node* first;
        Node* last;
    };
    // Callers pass the crossing at lower x or z first, since the direction, the node names and the
    // first and last exits all follow from that order.
    auto makeRoad = [&](const std::string& name, WaysControl* from, WaysControl* to) {
        oc::Object* road = w.CreateObject(name, &roads->transform());
        const oc::Vec3 a = from->transform().position(), b = to->transform().position();
        const oc::Vec3 dir = glm::normalize(b - a);
        // The crossings must lie more than twice approach apart, or the nodes would run backwards.
        const oc::Vec3 p0 = a + dir * approach, p1 = b - dir * approach;
        std::vector<Node*> nodes;
        for (int k = 0; k < perRoad; ++k) {
            oc::Object* o = w.CreateObject(fmt::format("{}", k + 1), &road->transform());
            o->SetLayer(nodeLayer);
            // Spreads the nodes evenly with one on each end: for p0 at 10, p1 at 40 and four nodes
            // they stand at 10, 20, 30 and 40.
            o->transform().SetPosition(p0 + (p1 - p0) * (static_cast<float>(k) / static_cast<float>(perRoad - 1)));
            o->transform().SetForward(dir);
            auto* box = o->AddComponent<oc::BoxCollider>();
            box->isTrigger = true;
            box->size = {2, 1, 2};
            box->center = {0, 0.5f, 0};
            auto* n = o->AddComponent<Node>();
            n->parentPath = name;
            n->widthDistance = d.laneOffset;
            n->mode = "TwoWay";
            n->firistNode = k == 0;
            n->lastNode = k == perRoad - 1;
            nodes.push_back(n);
        }
        // A second pass, because a node's nextNode is created only after it. The two ends link to
        // the junctions themselves, which works because a WaysControl is also a Node.
        for (int k = 0; k < perRoad; ++k) {
            nodes[static_cast<std::size_t>(k)]->previousNode =
                k == 0 ? static_cast<Node*>(from) : nodes[static_cast<std::size_t>(k - 1)];
            nodes[static_cast<std::size_t>(k)]->nextNode =
                k == perRoad - 1 ? static_cast<Node*>(to) : nodes[static_cast<std::size_t>(k + 1)];
        }
        return Road{nodes.front(), nodes.back()};
    };
    // Exits of each crossing: north, east, south, west, those that exist.
    std::vector<std::vector<Node*>> exits(junctions.size(), std::vector<Node*>(4, nullptr));
    auto exitsAt = [&](int i, int j) -> std::vector<Node*>& { return exits[static_cast<std::size_t>(i * nz + j)]; };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j) {
            const Road r = makeRoad(fmt::format("RoadX{}_{}", i, j), junctionAt(i, j), junctionAt(i, j + 1));
            // The road's first node is the lower crossing's north exit, and its last node is the
            // next crossing's south exit.
            exitsAt(i, j)[0] = r.first;
            exitsAt(i, j + 1)[2] = r.last;
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const Road r = makeRoad(fmt::format("RoadZ{}_{}", j, i), junctionAt(i, j), junctionAt(i + 1, j));
            exitsAt(i, j)[1] = r.first;
            exitsAt(i + 1, j)[3] = r.last;
        }

    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            WaysControl* wc = junctionAt(i, j);
            // Missing sides are skipped, so exits are numbered without gaps and each axis collects
            // a bit mask of its exits. A crossing without a south road gets way1 north, way2 east
            // and way3 west, hence northSouth = 1 and eastWest = 2 + 4 = 6.
            int slot = 0, northSouth = 0, eastWest = 0;
            for (int side = 0; side < 4; ++side) {
                Node* exit = exitsAt(i, j)[static_cast<std::size_t>(side)];
                if (!exit) continue;
                ++slot;
                (slot == 1 ? wc->way1 : slot == 2 ? wc->way2 : slot == 3 ? wc->way3 : wc->way4) = exit;
                (side % 2 == 0 ? northSouth : eastWest) |= 1 << (slot - 1);
                wc->wayTrafficMode.push_back(side % 2 == 0 ? "NorthSouth" : "EastWest");
            }
            wc->ways = slot;
            wc->way1Mode = wc->way2Mode = wc->way3Mode = wc->way4Mode = 1;
            // Corners have nothing to regulate; the other crossings alternate their axes, and
            // neighbours start on different axes.
            const bool posts = slot == 4 && std::any_of(d.postCrossings.begin(), d.postCrossings.end(), [&](const oc::Vec2& c) {
                return static_cast<int>(c.x) == i && static_cast<int>(c.y) == j;
            });
            wc->TCActive = slot >= 3 && !posts;
            wc->trafficNumbers = {northSouth, eastWest};
            wc->TrafficWays = 2;
            wc->TrafficTime = d.trafficTime;
            // Gives a checkerboard of starting phases: crossing (0, 0) starts at 1, (0, 1) at 2
            // and (1, 1) at 1 again.
            wc->TrafficNumber = 1 + (i + j) % 2;
            // Runs after the ways are assigned, since way(k) supplies the exit that each lamp
            // stands beside.
            if (wc->TCActive)
                for (int k = 1; k <= slot; ++k) BuildLamp(d, *wc, *wc->way(k), k);
            if (posts) BuildPosts(d, *wc);
        }

    roads->SetActive(true);
    // Lamps and posts hang below their junctions, so they become active here too, with their bulbs
    // and node references already set.
    junctionRoot->SetActive(true);
}

// Needs a junction with all four exits, as it puts up a post for every side without checking.
void CityGenerator::BuildPosts(const CityDescription& d, WaysControl& junction) {
    oc::World& w = engine().world();
    const int stopLayer = LayerOr(engine(), "TrafficStop");
    oc::Object* root = w.CreateObject("StreetLights", &junction.transform());
    auto* crossing = root->AddComponent<TrafficLights2>();
    const oc::Vec3 centre = junction.transform().position();
    const float half = d.streetWidth * 0.5f;
    const struct {
        const char* name;
        oc::Vec3 out;  // from the centre toward the road the post faces
        // A pointer to member lets one loop fill the four differently named slots.
        oc::Ref<GenTrafficLight> TrafficLights2::*slot;
    } sides[] = {{"PostN", {0, 0, 1}, &TrafficLights2::trafficLight_N},
                 {"PostS", {0, 0, -1}, &TrafficLights2::trafficLight_S},
                 {"PostE", {1, 0, 0}, &TrafficLights2::trafficLight_E},
                 {"PostW", {-1, 0, 0}, &TrafficLights2::trafficLight_W}};
    for (const auto& side : sides) {
        // Traffic from this side heads toward the centre and keeps to its right.
        const oc::Vec3 heading = -side.out;
        // For the north side the heading is (0, 0, -1) and right becomes (-1, 0, 0). With a street
        // width of 10 that post stands at x = -5.6, z = 5.6 from the centre, on the north-west
        // corner.
        const oc::Vec3 right{heading.z, 0, -heading.x};
        oc::Object* post = w.CreateObject(side.name, &root->transform());
        post->transform().SetPosition(centre + side.out * (half + 0.6f) + right * (half + 0.6f));
        // Facing outward turns the bulbs, set 0.1 forward of the pole, toward the arriving
        // traffic.
        post->transform().SetForward(side.out);
        auto* pole = post->AddComponent<oc::Renderer>();
        pole->center = {0, 1.8f, 0};
        pole->size = {0.15f, 3.6f, 0.15f};
        if (d.lampPoleMaterial) pole->SetSharedMaterial(d.lampPoleMaterial);
        auto* light = post->AddComponent<GenTrafficLight>();
        const struct {
            const char* name;
            float y;
            oc::Material* material;
            oc::Ref<oc::Object> GenTrafficLight::*slot;
        } bulbs[] = {{"Red", 3.5f, d.lampRedMaterial, &GenTrafficLight::Red},
                     {"Yellow", 3.1f, d.lampYellowMaterial, &GenTrafficLight::Yellow},
                     {"Green", 2.7f, d.lampGreenMaterial, &GenTrafficLight::Green},
                     {"Pedestrians", 2.2f, d.lampGreenMaterial, &GenTrafficLight::Pedestrians}};
        for (const auto& b : bulbs) {
            oc::Object* bulb = Slab(w, &post->transform(), b.name, {0, b.y, 0.1f}, {0.3f, 0.3f, 0.3f}, b.material, 0, false);
            // The pedestrian bulb keeps the default shape, which sets it apart from the green one
            // that shares its material.
            if (b.slot != &GenTrafficLight::Pedestrians) bulb->GetComponent<oc::Renderer>()->shape = oc::PrimitiveShape::Sphere;
            light->*b.slot = bulb;
        }
        // The barrier: across the lanes that enter from this side, at the crossing's edge, at the
        // height of the drivers' rays. A trigger on a layer that meets nothing: only rays see it.
        const float from = 0.2f, to = d.laneOffset + kBarrierMargin;
        oc::Object* bar = w.CreateObject("StopCollider", &post->transform());
        bar->SetLayer(stopLayer);
        // Placed in world space, 1 unit outside the crossing's edge. At a centre height of 0.8 and
        // 1.2 tall, it covers 0.2 to 1.4 above the junction.
        bar->transform().SetPosition(centre + side.out * (half + 1) + right * ((from + to) * 0.5f) + oc::Vec3(0, 0.8f, 0));
        bar->transform().SetForward(side.out);
        auto* box = bar->AddComponent<oc::BoxCollider>();
        box->isTrigger = true;
        box->size = {to - from, 1.2f, 0.5f};
        light->StopCollider = bar;
        crossing->*side.slot = light;
    }
}

// The index is the exit's way number, so the lamp Light3 belongs to way3 and to bit 2 of the
// junction's trafficNumbers.
void CityGenerator::BuildLamp(const CityDescription& d, WaysControl& junction, Node& exit, int index) {
    oc::World& w = engine().world();
    // On the kerb at the right of the traffic that drives toward the crossing past this exit.
    const oc::Vec3 centre = junction.transform().position(), at = exit.transform().position();
    // The exit must not coincide with the junction's centre, or there is no direction to
    // normalise; the setback in BuildTraffic keeps them apart.
    const oc::Vec3 heading = glm::normalize(centre - at);
    const oc::Vec3 right{heading.z, 0, -heading.x};
    oc::Object* lamp = w.CreateObject(fmt::format("Light{}", index), &junction.transform());
    // Stands level with the exit node, not on the crossing's corner: 0.6 beyond the street's edge,
    // so 5.6 to the side for a street width of 10.
    lamp->transform().SetPosition(at + right * (d.streetWidth * 0.5f + 0.6f));
    lamp->transform().SetForward(-heading);
    auto* pole = lamp->AddComponent<oc::Renderer>();
    pole->center = {0, 1.6f, 0};
    pole->size = {0.15f, 3.2f, 0.15f};
    if (d.lampPoleMaterial) pole->SetSharedMaterial(d.lampPoleMaterial);
    auto* light = lamp->AddComponent<TrafficLight>();
    // Ties the lamp to the node of the exit it stands beside.
    light->currentNode = &exit.object();
    const struct {
        const char* name;
        float y;
        oc::Material* material;
        oc::Ref<oc::Object> TrafficLight::*slot;
    } bulbs[] = {{"Red", 3.5f, d.lampRedMaterial, &TrafficLight::redLight},
                 {"Yellow", 3.1f, d.lampYellowMaterial, &TrafficLight::yellowLight},
                 {"Green", 2.7f, d.lampGreenMaterial, &TrafficLight::greenLight}};
    // The bulbs are children of the lamp, so their offsets turn with it and they face the same
    // drivers.
    for (const auto& b : bulbs) {
        oc::Object* bulb = Slab(w, &lamp->transform(), b.name, {0, b.y, 0.1f}, {0.35f, 0.35f, 0.35f}, b.material, 0, false);
        bulb->GetComponent<oc::Renderer>()->shape = oc::PrimitiveShape::Sphere;
        light->*b.slot = bulb;
    }
}

}  // namespace city
