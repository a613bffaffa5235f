#include "apps/runner/BotCombat.h"

#include <algorithm>
#include <cmath>

#include "apps/runner/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/core/HudViews.h"
#include "game/player/AbilityButtonUI.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/LockOnIndicator.h"
#include "game/player/MedkitButtonUI.h"
#include "game/player/RotationJoystick.h"
#include "game/population/ExtraEnemyControl.h"
#include "platform/character/CharacterCore.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ThirdPersonCamera.h"

namespace overcity {

namespace {
// A strong foe has this much health or more (a boss; thugs and gunmen have 100).
constexpr float kStrongHealth = 800;
// The swiping finger: where it may go down (free of buttons), and how far it may travel.
constexpr float kFingerMinX = 0.55f, kFingerMaxX = 0.97f, kFingerMinY = 0.35f, kFingerMaxY = 0.95f;
// The swipe area ignores slower swipes (screens per second).
constexpr float kSlowestSwipe = RotationJoystick::kMinimumSwipe * 1.05f;

// Whether a press on an ability button does something now: shown, not covered by its
// cool-down. none: no uses are left (a press asks for a video).
bool Ready(const AbilityButtonUI* b, bool& none) {
    none = false;
    if (!b || !b->object().activeInHierarchy() || !b->button || !Autopilot::Pressable(b->button.get())) return false;
    if (b->cover && b->cover->object().activeInHierarchy()) return false;
    none = b->adsIcon && b->adsIcon->object().activeInHierarchy();
    return true;
}
}  // namespace

BotCombat::BotCombat(Autopilot& pilot, std::mt19937& rng, double watch) : pilot_(pilot), rng_(rng), watch_(watch) {}

void BotCombat::EnterMap(oc::Engine& engine) {
    medkit_ = engine.world().FindObjectOfType<MedkitButtonUI>(true);
    camera_ = engine.world().FindObjectOfType<oc::ThirdPersonCamera>(true);
    nextAbility_ = nextVideoAbility_ = nextMedkit_ = 0;
}

bool BotCombat::Strong(const oc::Object& foe) {
    const auto* c = foe.GetComponent<oc::CharacterCore>();
    return c && c->maxHealth() >= kStrongHealth;
}

oc::Vec3 BotCombat::AimPoint(const oc::Object& foe) {
    if (auto* e = const_cast<oc::Object&>(foe).GetComponent<ExtraEnemyControl>())
        if (oc::Transform* point = e->LockOnPoint()) return point->position();
    return foe.transform().position() + oc::Vec3(0, 1.2f, 0);
}

bool BotCombat::Seen(oc::Engine& engine, const oc::Object& foe) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    auto* physics = engine.system<oc::Physics>();
    if (!player || !physics) return true;
    const oc::Vec3 eyes = player->transform().position() + oc::Vec3(0, 1.5f, 0), at = AimPoint(foe);
    const oc::Vec3 d = at - eyes;
    const float len = glm::length(d);
    if (len < 0.5f) return true;
    const std::uint32_t walls = engine.layers().GetMask({"Default", "Building", "Ground"});
    oc::RaycastHit hit;
    return !physics->Raycast(eyes, d / len, hit, len - 0.3f, walls, oc::QueryTriggerInteraction::Ignore);
}

void BotCombat::Rest(oc::Engine& engine) {
    // What this frame did not use is let go.
    if (!attacking_) HoldAttack(engine, false);
    if (!aimed_) LiftFinger(engine);
    attacking_ = aimed_ = false;
}

void BotCombat::HoldAttack(oc::Engine& engine, bool hold) {
    attacking_ = hold;
    if (hold == attackDown_) return;
    engine.system<oc::InputSystem>()->SetKey("x", hold);
    attackDown_ = hold;
}

void BotCombat::LiftFinger(oc::Engine& engine) {
    if (!fingerDown_) return;
    engine.system<oc::InputSystem>()->TouchUp(Autopilot::kSwipeFinger);
    fingerDown_ = false;
}

float BotCombat::Aim(oc::Engine& engine, const oc::Vec3& point) {
    aimed_ = true;
    oc::Camera* cam = oc::Camera::mainOf(engine);
    auto* input = engine.system<oc::InputSystem>();
    if (!cam || !input) return 180;
    const oc::Vec3 f = cam->transform().forward(), to = point - cam->transform().position();
    const float flatTo = glm::length(oc::Vec2(to.x, to.z)), flatF = glm::length(oc::Vec2(f.x, f.z));
    if (flatTo < 0.3f || flatF < 1e-3f) return 0;
    const float yawError = oc::WrapAngle(glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z)));
    const float pitchError = glm::degrees(std::atan2(-to.y, flatTo) - std::atan2(-f.y, flatF));
    const float error = std::sqrt(yawError * yawError + pitchError * pitchError);

    const float w = static_cast<float>(input->screenWidth()), h = static_cast<float>(input->screenHeight());
    const double dt = engine.time().realDeltaTime() > 0 ? engine.time().realDeltaTime() : 1.0 / 30;
    if (!fingerDown_) {
        // Down where no button lies, then a first small move so the swipe area takes it.
        const oc::Vec2 spots[] = {{0.70f, 0.62f}, {0.62f, 0.55f}, {0.80f, 0.50f}, {0.66f, 0.80f}};
        auto* ui = engine.system<oc::UISystem>();
        for (const oc::Vec2& s : spots) {
            finger_ = {s.x * w, s.y * h};
            const oc::Graphic* hit = ui ? ui->Raycast(finger_) : nullptr;
            if (!hit || !hit->GetComponentInParent<oc::Button>()) break;
        }
        input->TouchDown(Autopilot::kSwipeFinger, finger_);
        fingerDown_ = true;
        fingerMoved_ = false;
        return error;
    }
    if (!fingerMoved_) {
        finger_.x += 1;
        input->TouchMove(Autopilot::kSwipeFinger, finger_);
        fingerMoved_ = true;
        return error;
    }
    // A turn of the camera per frame is the swipe's speed (screens per second) times the
    // swipe area's gain and the camera's degrees per unit; most of the angle left each frame.
    const float perUnit = camera_ ? camera_->inputSpeed : 120.0f;
    const float yawTurn = std::clamp(yawError * 0.6f, -40.0f, 40.0f), pitchTurn = std::clamp(pitchError * 0.6f, -20.0f, 20.0f);
    oc::Vec2 swipe{yawTurn / (perUnit * RotationJoystick::kMouseXGain), -pitchTurn / (perUnit * RotationJoystick::kMouseYGain)};
    if (glm::length(swipe) < kSlowestSwipe) {
        if (std::abs(yawError) < 0.8f && std::abs(pitchError) < 2.5f) return error;  // on it: the finger rests
        // Too slow to count: a quicker stroke, the rest of it up or down (the pitch matters less).
        const float dy = std::sqrt(std::max(0.0f, kSlowestSwipe * kSlowestSwipe - swipe.x * swipe.x));
        swipe.y = (std::abs(pitchError) > 0.5f ? (pitchError > 0 ? -1.0f : 1.0f) : (finger_.y > h * 0.65f ? -1.0f : 1.0f)) * dy;
    }
    const oc::Vec2 next = finger_ + oc::Vec2(swipe.x * w, swipe.y * h) * static_cast<float>(dt);
    if (next.x < kFingerMinX * w || next.x > kFingerMaxX * w || next.y < kFingerMinY * h || next.y > kFingerMaxY * h) {
        LiftFinger(engine);  // at the edge: down again nearer the middle
        return error;
    }
    finger_ = next;
    input->TouchMove(Autopilot::kSwipeFinger, finger_);
    return error;
}

void BotCombat::Engage(oc::Engine& engine, const oc::Object& foe) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    if (!player) return;
    const oc::Vec3 me = player->transform().position(), at = foe.transform().position();
    const float d = Autopilot::FlatDistance(me, at);
    const bool strong = Strong(foe);
    const float keep = strong ? kKeepFromStrongFoe : kKeepFromFoe;
    const float error = Aim(engine, AimPoint(foe));

    // Stuck while moving (a wall, a kerb): circle the other way.
    if (glm::distance(me, lastPos_) < 0.03f) {
        if (++stuckFrames_ > 20) circle_ = -circle_, stuckFrames_ = 0;
    } else {
        stuckFrames_ = 0;
    }
    lastPos_ = me;

    oc::ShooterComponent* shooter = player->Shooter();
    const bool rounds = shooter && shooter->currentWeapon() && (shooter->ammoCount() > 0 || shooter->ReserveAmmo() > 0);
    oc::Vec3 away = me - at;
    away.y = 0;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : oc::Vec3(1, 0, 0);
    const oc::Vec3 round(-away.z * circle_, 0, away.x * circle_);
    if (!rounds) {
        // Fists (or a bat): close in and strike.
        if (d > 1.0f) pilot_.WalkToward(engine, at);
        else pilot_.ReleaseStick(engine);
        HoldAttack(engine, d < 1.6f);
    } else {
        if (d < keep) pilot_.WalkToward(engine, me + (away * 0.8f + round * 0.6f) * 3.0f);
        else if (strong) pilot_.WalkToward(engine, me + (round + (d > keep + 4 ? -away * 0.5f : oc::Vec3(0))) * 3.0f);
        else pilot_.ReleaseStick(engine);
        // Fire while the view rests on the foe: within its width at that distance.
        const float width = std::max(1.5f, glm::degrees(std::atan(0.35f / std::max(d, 0.5f))) * 1.5f);
        HoldAttack(engine, error < width);
    }
    Ability(engine, foe, d, strong);
}

bool BotCombat::Ability(oc::Engine& engine, const oc::Object& foe, float distance, bool strong) {
    const double now = engine.time().time();
    if (now < nextAbility_) return false;
    // The abilities aim at the lock-on marker: only while it hangs over this foe.
    LockOnIndicator* marker = LockOnIndicator::HaveInstance() ? LockOnIndicator::Instance() : nullptr;
    if (!marker || !marker->isShowing() || !marker->transform().IsChildOf(foe.transform())) return false;
    const PlayerHudView* hud = StageHud::Player();
    if (!hud) return false;
    // The laser melts anything it rests on, the power shot hits hard, the gunhead fires by
    // itself; the leap lands next to the foe, so not next to a strong one.
    const int order[] = {3, 4, 1, 2};
    for (int n : order) {
        if (n == 2 && (strong || distance < 6)) continue;
        const AbilityButtonUI* b = hud->abilities[static_cast<std::size_t>(n - 1)].get();
        bool none = false;
        if (!Ready(b, none)) continue;
        if (none) {
            // Out of uses: now and then a video to refill it.
            if (now < nextVideoAbility_) continue;
            nextVideoAbility_ = now + 30;
            if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= watch_) continue;
        }
        if (!pilot_.Tap(engine, *b->button->GetComponent<oc::RectTransform>())) return false;
        nextAbility_ = now + (n == 3 ? 3.5 : n == 1 ? 8.5 : 1.5);
        return true;
    }
    return false;
}

bool BotCombat::Medkit(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    MedkitButtonUI* medkit = medkit_.get();
    const double now = engine.time().time();
    if (!player || !medkit || now < nextMedkit_ || player->MaxHealth() <= 0 ||
        player->CurrentHealth() >= player->MaxHealth() * kMedkitBelow)
        return false;
    const oc::RectTransform* r = Autopilot::Pressable(medkit->button.get());
    if (!r || !medkit->button->object().activeInHierarchy()) return false;
    nextMedkit_ = now + 1.0;
    return pilot_.Tap(engine, *r);
}

}  // namespace overcity
