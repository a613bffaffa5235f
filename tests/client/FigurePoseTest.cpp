/*
 * Checks the geometry of the figures PoseFigure builds, without drawing them. Of folds a pose's
 * parts into one bounding box. The first test sets that box at each car's seat and compares it
 * with the cabin and body renderers; the second compares boxes and single limb ends across
 * activities, then checks how ActivityOfState picks an activity from a state name and a number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/client/FigurePose.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "support/ContentConfig.h"

namespace {

using namespace overcity::client;

// Starts inside out, with lo above hi, so the first part sets both corners; an empty pose would
// leave it that way.
struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

Extent Of(const std::vector<FigurePart>& parts) {
    Extent e;
    for (const FigurePart& p : parts)
        for (const glm::vec3& q : {p.from, p.to}) {
            // Both ends of a part are padded by its radius on all axes, so an end at height 1.7
            // with radius 0.1 raises hi.y to 1.8.
            e.lo = glm::min(e.lo, q - glm::vec3(p.radius));
            e.hi = glm::max(e.hi, q + glm::vec3(p.radius));
        }
    return e;
}

// The player (a 1.8 m body) and the traffic driver (a 1.1 m seated capsule) sit at the car's
// seat point: every car of the game's content keeps them under its roof and inside its body.
TEST(FigurePoseTest, ASeatedDriverFitsUnderTheRoofOfEveryCar) {
    oc::Engine engine(oc::test::ContentConfig());
    int cars = 0;
    for (const char* address : {"Vehicles/PfCar01", "Vehicles/PfCar01Parked", "Vehicles/PfPoliceCar01"}) {
        SCOPED_TRACE(address);
        oc::Object* car = engine.assets().LoadTemplate(address);
        ASSERT_NE(car, nullptr);
        const oc::Transform* seat = car->transform().Find("Body/SitPoint");
        const oc::Transform* cabin = car->transform().Find("Body/Cabin");
        const oc::Transform* body = car->transform().Find("Body");
        ASSERT_TRUE(seat && cabin && body);
        ++cars;
        const oc::Renderer* roof = cabin->object().GetComponent<oc::Renderer>();
        const oc::Renderer* hull = body->object().GetComponent<oc::Renderer>();
        ASSERT_TRUE(roof && hull);
        // Position plus the renderer's centre offset plus half its height gives the top of the
        // cabin's box; the sum takes no rotation into account.
        const float roofTop = cabin->position().y + roof->center.y + roof->size.y * 0.5f;
        const glm::vec3 at = seat->position();
        const glm::vec3 hullCentre = body->position() + hull->center;
        for (const float height : {1.8f, 1.1f}) {
            // The pose is relative to the seat point, so its extents are added to the seat's
            // position before they are compared with the car.
            const Extent e = Of(PoseFigure(ActivityOfState("DriveCar", 0), height, 0));
            EXPECT_LT(at.y + e.hi.y, roofTop) << "a " << height << " m body's head under the roof";
            EXPECT_GT(at.x + e.lo.x, hullCentre.x - hull->size.x * 0.5f) << "inside the body's side";
            EXPECT_LT(at.z + e.hi.z, hullCentre.z + hull->size.z * 0.5f) << "knees inside the bonnet's end";
        }
    }
    EXPECT_EQ(cars, 3);
}

// The limbs follow what the character does: legs swing through a stride, arms go up in a jump
// and a climb, the body lies flat in a glide and on the ground in a ragdoll.
TEST(FigurePoseTest, TheLimbsFollowTheActivity) {
    const float h = 1.8f;
    // Both lambdas depend on the order of PoseFigure's parts: shins at 4 and 8, forearms at 6 and
    // 10, with index 0 the left side. Reordering the parts would make them read other limbs
    // without a compile error.
    auto foot = [](const std::vector<FigurePart>& parts, int leg) { return parts[4 + leg * 4].to; };  // the shins
    auto hand = [](const std::vector<FigurePart>& parts, int arm) { return parts[6 + arm * 4].to; };  // the forearms
    const auto standing = PoseFigure(Activity::Idle, h, 0);
    EXPECT_NEAR(Of(standing).hi.y, h, 0.12f) << "as tall as the body";
    EXPECT_NEAR(Of(standing).lo.y, 0, 0.08f) << "feet on the ground";
    for (const Activity gait : {Activity::Walk, Activity::Run}) {
        // The phases are half a stride apart, so the gap between the feet must change sign; one
        // phase alone would also pass for legs frozen mid-step.
        const auto a = PoseFigure(gait, h, 0.25f), b = PoseFigure(gait, h, 0.75f);
        EXPECT_GT(foot(a, 0).z - foot(a, 1).z, 0.2f) << "left foot ahead at a quarter stride";
        EXPECT_LT(foot(b, 0).z - foot(b, 1).z, -0.2f) << "right foot ahead at three quarters";
        EXPECT_LT(hand(a, 0).z, hand(a, 1).z) << "arms swing against the legs";
    }
    for (const Activity up : {Activity::Jump, Activity::Climb})
        EXPECT_GT(hand(PoseFigure(up, h, 0.3f), 0).y, 1.7f) << "hands over the head";
    const Extent glide = Of(PoseFigure(Activity::Glide, h, 0));
    EXPECT_LT(glide.hi.y - glide.lo.y, 1.0f) << "flat in the air";
    EXPECT_GT(glide.hi.x - glide.lo.x, 1.2f) << "arms spread";
    const Extent down = Of(PoseFigure(Activity::Ragdoll, h, 0));
    EXPECT_LT(down.hi.y, 0.6f) << "lying on the ground";
    EXPECT_GE(down.lo.y, -0.05f);
    EXPECT_EQ(ActivityOfState("Glide", 0), Activity::Glide);
    // The number settles the gait for one state name: Run at 6 is a run, at 1 a walk.
    EXPECT_EQ(ActivityOfState("Run", 6), Activity::Run);
    EXPECT_EQ(ActivityOfState("Run", 1), Activity::Walk);
    EXPECT_EQ(ActivityOfState("Idle", 0), Activity::Idle);
    EXPECT_EQ(ActivityOfState("JumpDouble", 0), Activity::Jump);
}

}  // namespace
