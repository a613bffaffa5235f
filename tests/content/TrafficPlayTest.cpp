// The city's traffic in play: the game's own map, vehicles and lights, with the player standing
// on a sidewalk. Cars must keep moving (no car stuck in one place), never enter a crossing
// against a red light, and leave the parked cars where they stand.

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/WaysControl.h"
#include "support/ContentConfig.h"

namespace {

constexpr double kFrame = 1.0 / 30;
// Three minutes of each map cost about 4 s in Debug; the sanitizer build plays half of that.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSessionSeconds = 90;
#else
constexpr double kSessionSeconds = 180;
#endif

struct Watch {
    Node* node = nullptr;     // the driver's current node last frame
    int onNodeFrames = 0;     // frames on that node
    int redFrames = 0;        // of which its light was not green
    float firstSpeed = 0;     // speed when the node became current
    oc::Vec3 anchor{0};       // where it stood when stillSince began
    double stillSince = 0;    // game time it has been within 2 m of anchor since
};

struct TrafficReport {
    int entries = 0, onRed = 0, jams = 0, cars = 0;
    float parkedMoved = 0;  // the farthest a parked vehicle was pushed, metres
    std::string detail;
};

TrafficReport Drive(const char* map, double seconds) {
    oc::Engine engine{oc::test::ContentConfig()};
    TrafficReport r;
    engine.prefs().SetInt("TutorialShown", 1);  // the first-run tour pauses the stage
    if (!engine.scenes().LoadScene(map)) return r;
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    auto* stage = ExtraStageManager::Instance();
    if (!stage || !stage->player) return r;
    stage->player->PlaceAt({7.5f, 0.3f, 30}, oc::Quat(1, 0, 0, 0));  // on a sidewalk, off the road
    std::map<AIVehicle*, oc::Vec3> parked;
    for (AIVehicle* car : engine.world().FindObjectsOfType<AIVehicle>())
        if (car->vehicleStatus() != VehicleStatus::AI) parked[car] = car->transform().position();
    std::map<AIVehicle*, Watch> watched;
    std::map<AIVehicle*, bool> jammed;
    const int frames = static_cast<int>(seconds / kFrame);
    for (int f = 0; f < frames; ++f) {
        engine.Step(kFrame);
        const double now = engine.time().time();
        for (AIVehicle* car : engine.world().FindObjectsOfType<AIVehicle>()) {
            if (car->vehicleStatus() != VehicleStatus::AI) continue;
            if (!watched.count(car)) ++r.cars;
            Watch& w = watched[car];
            Node* node = car->currentNode.get();
            const oc::Vec3 at = car->transform().position();
            if (w.node && node != w.node && node && node->IsJunction()) {
                auto* junction = static_cast<WaysControl*>(node);
                if (junction->TCActive) {
                    ++r.entries;
                    // The light of the lane it came by stands on the node it left.
                    if (w.node->trafficMode == TrafficMode::Stop) {
                        ++r.onRed;
                        r.detail += fmt::format("\n  a car entered {} on red at t={:.1f}: it met the light at speed {:.1f} "
                                                "and had {} frames to stop, red all along: {}",
                                                junction->object().name(), now, w.firstSpeed, w.onNodeFrames,
                                                w.redFrames == w.onNodeFrames);
                    }
                }
            }
            if (!w.node || glm::distance(at, w.anchor) > 2) {
                w.anchor = at;
                w.stillSince = now;
            } else if (now - w.stillSince > 40 && !jammed[car]) {
                jammed[car] = true;
                ++r.jams;
                r.detail += fmt::format("\n  a car stuck at ({:.0f}, {:.0f}) since t={:.1f}", at.x, at.z, w.stillSince);
            }
            if (node != w.node) {
                w.onNodeFrames = 0;
                w.redFrames = 0;
                w.firstSpeed = car->vehicleSpeed;
            }
            ++w.onNodeFrames;
            if (node && node->trafficMode != TrafficMode::Go) ++w.redFrames;
            w.node = node;
        }
    }
    for (const auto& [car, at] : parked) {
        const oc::Vec3 now = car->transform().position();
        r.parkedMoved = std::max(r.parkedMoved, glm::distance(oc::Vec2(now.x, now.z), oc::Vec2(at.x, at.z)));
        r.detail += fmt::format("\n  parked {} from ({:.1f},{:.1f}) to ({:.1f},{:.1f})", car->object().name(), at.x, at.z, now.x, now.z);
    }
    return r;
}

TEST(TrafficPlayTest, CarsKeepMovingAndStopAtRedLights) {
    for (const char* map : {"City", "Harbour"}) {
        SCOPED_TRACE(map);
        const TrafficReport r = Drive(map, kSessionSeconds);
        EXPECT_GT(r.entries, 10) << "traffic flows through the lights; cars seen: " << r.cars;
        EXPECT_EQ(r.onRed, 0) << r.detail;
        EXPECT_EQ(r.jams, 0) << r.detail;
        EXPECT_LT(r.parkedMoved, 1) << "traffic drives past the cars parked at the kerb" << r.detail;
    }
}

}  // namespace
