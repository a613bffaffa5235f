/*
 * Turns what a person is doing, a body height and a gait phase into a list of capsules and
 * spheres. A state name and speed are first reduced to an Activity; PoseFigure sets joint angles
 * for it, chains the limbs from pelvis and neck at standard size, then leans and scales the parts.
 * Nothing is kept between calls, so the same arguments give the same figure.
 */
#include "apps/client/FigurePose.h"

#include <cmath>

namespace overcity::client {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kDeg = 0.01745329f;

// A limb hanging down, swung forward by swing degrees (toward +Z) and out by spread degrees.
glm::vec3 Limb(float swing, float spread, float side) {
    // Zero swing points straight down, 90 straight ahead (+Z), 180 straight up; side (-1 or 1)
    // mirrors the spread to the left or right.
    const float s = swing * kDeg, o = spread * kDeg;
    return glm::normalize(glm::vec3(side * std::sin(o), -std::cos(s) * std::cos(o), std::sin(s) * std::cos(o)));
}

// Leans the point about the pivot: positive degrees tip the top forward (+Z).
glm::vec3 Lean(const glm::vec3& p, const glm::vec3& pivot, float degrees) {
    const float a = degrees * kDeg;
    const glm::vec3 d = p - pivot;
    // A rotation about the X axis, so x is untouched: a point 1 m above the pivot leaned by 90
    // degrees ends 1 m in front of it.
    return pivot + glm::vec3(d.x, d.y * std::cos(a) - d.z * std::sin(a), d.y * std::sin(a) + d.z * std::cos(a));
}

// Angles in degrees, measured from straight down and not from the parent bone, so a straight knee
// means shin equals thigh. Index 0 is the -X side. The defaults are a standing pose, and an
// activity sets just what differs.
struct Joints {
    float thigh[2] = {0, 0}, shin[2] = {0, 0}, legSpread = 4;
    float arm[2] = {0, 0}, fore[2] = {10, 10}, armSpread = 10;
    float hipY = 0.95f, lean = 0;
};

}  // namespace

// Climb and Ragdoll are not returned for any name; a caller has to choose those itself.
Activity ActivityOfState(const std::string& s, float speed) {
    if (s == "DriveCar" || s == "DriveBike" || s == "StartDriveCar" || s == "StartDriveBike" || s == "ExitCar" || s == "ExitBike")
        return Activity::Seated;
    if (s == "Glide" || s == "Start Glide") return Activity::Glide;
    if (s == "Jump" || s == "JumpDouble" || s == "Slam" || s == "RushIn") return Activity::Jump;
    // Running and unmatched names go by speed: 5 runs, 2 walks, and exactly 0.3 still idles.
    if (s == "Run" || s.empty()) return speed > 4 ? Activity::Run : speed > 0.3f ? Activity::Walk : Activity::Idle;
    return speed > 4 ? Activity::Run : speed > 0.3f ? Activity::Walk : Activity::Idle;
}

std::vector<FigurePart> PoseFigure(Activity activity, float height, float phase) {
    Joints j;
    const float w = std::sin(phase * kTau), c = std::cos(phase * kTau);
    switch (activity) {
        case Activity::Idle:
            j.arm[0] = j.arm[1] = 4 + 2 * w;
            break;
        case Activity::Walk:
        case Activity::Run: {
            const bool run = activity == Activity::Run;
            const float swing = run ? 45.0f : 25.0f, knee = run ? 70.0f : 35.0f;
            for (int k = 0; k < 2; ++k) {
                // The second leg is half a cycle behind the first, which negates both sine and
                // cosine.
                const float s = k == 0 ? w : -w;
                const float cs = k == 0 ? c : -c;
                j.thigh[k] = swing * s;
                // For a run at phase 0 the first thigh hangs at 0 while moving forward, and its
                // shin is at -70; at phase 0.5 the fold is 0 and the leg is straight.
                j.shin[k] = j.thigh[k] - knee * (0.5f + 0.5f * cs);  // the knee folds as the leg comes through
                // The minus swings the arm against the leg of the same side.
                j.arm[k] = -(run ? 40.0f : 20.0f) * s;
                j.fore[k] = j.arm[k] + (run ? 80.0f : 25.0f);
            }
            j.lean = run ? 12 : 3;
            break;
        }
        case Activity::Jump:
            j.thigh[0] = j.thigh[1] = 50;
            j.shin[0] = j.shin[1] = -35;
            j.arm[0] = j.arm[1] = 150;
            j.fore[0] = j.fore[1] = 165;
            j.armSpread = 25;
            break;
        case Activity::Glide:
            j.arm[0] = j.arm[1] = 0;
            j.fore[0] = j.fore[1] = 0;
            j.armSpread = 80;
            j.legSpread = 12;
            j.lean = 70;
            break;
        case Activity::Climb:
            j.arm[0] = 160 + 15 * w;
            j.arm[1] = 160 - 15 * w;
            j.fore[0] = j.arm[0] + 10;
            j.fore[1] = j.arm[1] + 10;
            j.thigh[0] = 40 + 25 * w;
            j.thigh[1] = 40 - 25 * w;
            // Taking the shin from the thigh keeps the knee bent by 80 degrees while the leg
            // moves.
            j.shin[0] = j.thigh[0] - 80;
            j.shin[1] = j.thigh[1] - 80;
            break;
        case Activity::Seated:
            // On the seat: thighs forward, shins down, hands forward on the wheel.
            j.hipY = 0.08f;
            j.thigh[0] = j.thigh[1] = 85;
            j.shin[0] = j.shin[1] = 10;
            j.arm[0] = j.arm[1] = 55;
            j.fore[0] = j.fore[1] = 95;
            j.armSpread = 4;
            break;
        case Activity::Ragdoll:
            j.armSpread = 70;
            j.legSpread = 18;
            j.fore[0] = j.fore[1] = 20;
            j.lean = -90;  // on the back
            break;
    }

    // The standard body is 1.8 m; a capsule made for a seated driver is 1.1 m of the same build.
    const float scale = activity == Activity::Seated && height < 1.5f ? height / 1.1f : height / 1.8f;
    const glm::vec3 pelvis(0, j.hipY, 0);
    const glm::vec3 neck = pelvis + glm::vec3(0, 0.5f, 0);
    std::vector<FigurePart> parts;
    parts.push_back({pelvis + glm::vec3(0, 0.08f, 0), neck - glm::vec3(0, 0.04f, 0), 0.17f, 0});  // torso
    parts.push_back({neck + glm::vec3(0, 0.2f, 0), neck + glm::vec3(0, 0.2f, 0), 0.125f, 2});      // head
    // Slightly smaller than the head but higher and further back, so it shows on top and behind
    // while skin stays visible in front.
    parts.push_back({neck + glm::vec3(0, 0.235f, -0.03f), neck + glm::vec3(0, 0.235f, -0.03f), 0.118f, 3});  // hair: the face is +Z
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? -1.0f : 1.0f;
        const glm::vec3 hip = pelvis + glm::vec3(side * 0.1f, 0, 0);
        const glm::vec3 knee = hip + Limb(j.thigh[k], j.legSpread, side) * 0.45f;
        const glm::vec3 foot = knee + Limb(j.shin[k], j.legSpread, side) * 0.45f;
        parts.push_back({hip, knee, 0.085f, 1});
        parts.push_back({knee, foot, 0.07f, 1});
        const glm::vec3 shoulder = neck + glm::vec3(side * 0.22f, -0.05f, 0);
        const glm::vec3 elbow = shoulder + Limb(j.arm[k], j.armSpread, side) * 0.29f;
        // Less spread than the upper arm turns the hands inward: gliding has 80 degrees at the
        // shoulder and 48 here.
        const glm::vec3 hand = elbow + Limb(j.fore[k], j.armSpread * 0.6f, side) * 0.27f;
        parts.push_back({shoulder, elbow, 0.065f, 0});
        parts.push_back({elbow, hand, 0.055f, 2});
    }
    // Leaning about the hips (gliding face down, lying on the back), then to the body's size.
    const glm::vec3 pivot = activity == Activity::Ragdoll ? glm::vec3(0, 0.18f, 0) : pelvis;
    // The lean comes before the scale because the pivot is in unscaled metres. For a ragdoll it
    // lies at 0.18, just over the torso's 0.17 radius, so the body rests on the ground.
    for (FigurePart& p : parts) {
        if (j.lean != 0) {
            p.from = Lean(p.from, pivot, j.lean);
            p.to = Lean(p.to, pivot, j.lean);
        }
        p.from *= scale;
        p.to *= scale;
        p.radius *= scale;
    }
    return parts;
}

}  // namespace overcity::client
