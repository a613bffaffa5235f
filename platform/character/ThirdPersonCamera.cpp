/*
 * Places an orbiting camera around a target on each late update, and finds the point it looks at.
 * FeedInput gathers input in pending_; UpdateCamera turns that into yaw and pitch, moves cur_
 * towards want_ and sets the transform. ChangeState fills want_, and cur_ as well when it snaps.
 * AimPoint reads the transform, so it answers for the last placement.
 */
#include "platform/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/CharacterLayers.h"

namespace oc {

OC_REGISTER_COMPONENT(ThirdPersonCamera)

void ThirdPersonCamera::OnCreate() {
    if (!states) states = engine().assets().Find<CameraStateSet>(CameraStateSet::kDefaultName);
    if (!states) Log::Warning("{}: no camera states \"{}\"; using built-in framing", object().name(),
                              CameraStateSet::kDefaultName);
    // Both are taken once, here: a later SetTarget does not change where ResetTarget returns to,
    // and a later edit of collisionLayers does not change the mask. A zero mask turns off the wall
    // check and the close lift.
    initialTarget_ = target;
    wallMask_ = collisionLayers.empty() ? 0 : character::MaskFromNames(engine(), collisionLayers, object().name());
    ChangeState(kDefaultState, false);
}

// An unknown name leaves the current state alone, except "Default", which falls back to a plain
// State so there is framing even without a state set.
void ThirdPersonCamera::ChangeState(const std::string& name, bool smooth) {
    const CameraStateSet::State* s = states ? states->Find(name) : nullptr;
    if (!s) {
        if (states) Log::Warning("{}: no camera state \"{}\"", object().name(), name);
        if (name != kDefaultState) return;
        want_ = CameraStateSet::State{};
        want_.name = kDefaultState;
    } else {
        want_ = *s;
    }
    stateName_ = want_.name;
    smoothing_ = smooth;
    if (!smooth) cur_ = want_;
}

void ThirdPersonCamera::ResetState() { ChangeState(kDefaultState, true); }

void ThirdPersonCamera::FeedInput(float x, float y) { pending_ += Vec2(x, y); }

Vec3 ThirdPersonCamera::pivot() const {
    const Vec3 base = target ? target->transform().position() : transform().position();
    return base + kUp * (cur_.height * heightModifier);
}

void ThirdPersonCamera::UpdateCamera(float seconds) {
    // With inputSpeed 120 and sensitivity 1, an input of 0.5 turns 60 degrees. Positive y lowers
    // the pitch.
    yaw = WrapAngle(yaw + pending_.x * inputSpeed * cur_.sensitivity);
    pitch = std::clamp(pitch - pending_.y * inputSpeed * cur_.sensitivity, minPitch, maxPitch);
    pending_ = Vec2(0);
    if (smoothing_) {
        // The share of the gap closed this frame: smoothSpeed 5 at 0.02 s closes a tenth. The
        // clamp stops a long frame from overshooting.
        const float k = Clamp01(want_.smoothSpeed * seconds);
        auto lerp = [k](float a, float b) { return a + (b - a) * k; };
        cur_.distance = lerp(cur_.distance, want_.distance);
        cur_.height = lerp(cur_.height, want_.height);
        cur_.right = lerp(cur_.right, want_.right);
        cur_.fieldOfView = lerp(cur_.fieldOfView, want_.fieldOfView);
        cur_.sensitivity = want_.sensitivity;
        if (std::abs(cur_.distance - want_.distance) < 1e-3f && std::abs(cur_.height - want_.height) < 1e-3f) {
            cur_ = want_;
            smoothing_ = false;
        }
    }
    if (!target) return;
    const Quat rot = EulerToQuat(Vec3(pitch, yaw, 0));
    const Vec3 p = pivot();
    Vec3 offset = rot * Vec3(cur_.right, 0, -cur_.distance);
    Vec3 lift(0);
    if (wallMask_) {
        Physics* ph = engine().system<Physics>();
        const float len = glm::length(offset);
        if (ph && len > 1e-4f) {
            // A sphere as wide as the wall offset, so the near plane's corners stay out of walls too.
            RaycastHit hit;
            const Vec3 dir = offset / len;
            float reach = len;
            if (character::RaycastIgnoring(*ph, p, offset, len, wallMask_, &target->transform().root().object(), hit, scratch_))
                reach = std::min(reach, hit.distance - wallOffset);
            if (ph->SphereCast(p, wallOffset, dir, hit, len, wallMask_, QueryTriggerInteraction::Ignore) &&
                hit.collider && !character::IsPartOf(*hit.collider.get(), &target->transform().root().object()))
                reach = std::min(reach, hit.distance);
            // A wall nearer than wallOffset makes the ray's result negative, which would put the
            // camera on the far side of the pivot.
            reach = std::max(0.0f, reach);
            offset = dir * reach;
            // Pulled in close, the body would fill the view: rise over the head instead, as far as
            // the room above allows.
            if (reach < closeDistance) {
                // With the defaults, a reach of 0.9 is 0.5 short of 1.4 and lifts by 0.4. The
                // upward ray then covers 0.6, and a ceiling at 0.5 cuts the lift to 0.3.
                float up = (closeDistance - reach) * closeLift;
                if (character::RaycastIgnoring(*ph, p + offset, kUp, up + wallOffset, wallMask_,
                                               &target->transform().root().object(), hit, scratch_))
                    up = std::max(0.0f, hit.distance - wallOffset);
                lift = kUp * up;
            }
        }
    }
    offset += lift;
    transform().SetPositionAndRotation(p + offset, rot);
}

Vec3 ThirdPersonCamera::AimPoint(float maxDistance, std::uint32_t mask, const Object* ignoreRoot) {
    const Vec3 from = transform().position();
    const Vec3 dir = transform().forward();
    RaycastHit hit;
    if (Physics* ph = engine().system<Physics>())
        if (character::RaycastIgnoring(*ph, from, dir, maxDistance, mask, ignoreRoot, hit, scratch_)) return hit.point;
    return from + dir * maxDistance;
}

void ThirdPersonCamera::OnLateUpdate() { UpdateCamera(static_cast<float>(engine().time().deltaTime())); }

}  // namespace oc
