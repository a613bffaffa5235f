#pragma once
// How the play autopilot fights, through the input layer as a person would: a finger swiping
// in the right half of the screen turns the camera onto the foe, the attack key is held while
// the view rests on it, the four ability buttons fire at the marked foe when they show ready,
// and the stick keeps a distance (backing off a foe that closes in, circling a strong one so
// that its rockets miss). Low on health it presses the medkit button. Walking up to a foe and
// running away are the PlayBot's (they follow the navigation routes).

#include <cstdint>
#include <random>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace oc {
class Engine;
class Object;
class ThirdPersonCamera;
}  // namespace oc
class MedkitButtonUI;

namespace overcity {

class Autopilot;

class BotCombat {
public:
    // Health share below which the bot uses a medkit.
    static constexpr float kMedkitBelow = 0.45f;
    // Metres: a strong foe (the boss) is fought from farther off.
    static constexpr float kKeepFromFoe = 5.0f, kKeepFromStrongFoe = 9.0f;
    // Beyond this the pistol misses too much: the bot walks closer.
    static constexpr float kShootingRange = 18.0f;

    BotCombat(Autopilot& pilot, std::mt19937& rng, double watch);

    // A new map: the medkit button is looked up again.
    void EnterMap(oc::Engine& engine);
    // A foe strong enough to fight from afar and to run from when nearly dead.
    static bool Strong(const oc::Object& foe);
    // Whether nothing solid stands between the player's eyes and the foe.
    static bool Seen(oc::Engine& engine, const oc::Object& foe);
    // Where to aim at the foe.
    static oc::Vec3 AimPoint(const oc::Object& foe);
    // One frame of the fight with a foe in sight and in range.
    void Engage(oc::Engine& engine, const oc::Object& foe);
    // Turns the camera toward a point (one frame of swiping); the angle left, in degrees.
    float Aim(oc::Engine& engine, const oc::Vec3& point);
    // Low on health with a medkit: presses its button. True when it did.
    bool Medkit(oc::Engine& engine);
    // At the end of every frame: the attack key and the swiping finger are let go unless this
    // frame asked for them.
    void Rest(oc::Engine& engine);

private:
    void HoldAttack(oc::Engine& engine, bool hold);
    void LiftFinger(oc::Engine& engine);
    bool Ability(oc::Engine& engine, const oc::Object& foe, float distance, bool strong);

    Autopilot& pilot_;
    std::mt19937& rng_;
    double watch_;
    oc::Ref<MedkitButtonUI> medkit_;
    oc::Ref<oc::ThirdPersonCamera> camera_;
    bool attackDown_ = false;
    bool fingerDown_ = false, fingerMoved_ = false;
    oc::Vec2 finger_{0, 0};
    bool attacking_ = false, aimed_ = false;  // asked for this frame
    float circle_ = 1;      // which way round a foe the bot circles
    double nextAbility_ = 0, nextVideoAbility_ = 0, nextMedkit_ = 0;
    oc::Vec3 lastPos_{0, 0, 0};
    int stuckFrames_ = 0;
};

}  // namespace overcity
