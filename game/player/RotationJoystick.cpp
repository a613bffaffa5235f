/*
 * Turns finger movement into a per-frame camera swipe and feeds it, together with the movement
 * stick, to four virtual axes. Each update runs Track, which rewrites the shared delta, and then
 * Publish, which reads it, so the axes carry the swipe of the same frame. The delta and the
 * pointer flag live in engine statics, while the id of the tracked finger belongs to the
 * component.
 */
#include "game/player/RotationJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

OC_REGISTER_COMPONENT(RotationJoystick)

RotationJoystick::Shared& RotationJoystick::shared() { return oc::Engine::Current().statics<Shared>(); }
oc::Vec2 RotationJoystick::delta() { return shared().delta; }
bool RotationJoystick::isPointerDown() { return shared().isPointerDown; }
RotationJoystick* RotationJoystick::Instance() { return shared().instance.get(); }

void RotationJoystick::OnCreate() {
    if (auto* input = engine().system<oc::InputSystem>()) {
        // The axes are fetched once here. Without an input system the pointers stay null, which is
        // why Publish tests each one.
        horizontal_ = &input->GetOrCreateAxis("VirtualHorizontal");
        vertical_ = &input->GetOrCreateAxis("VirtualVertical");
        mouseX_ = &input->GetOrCreateAxis("VirtualMouseX");
        mouseY_ = &input->GetOrCreateAxis("VirtualMouseY");
    }
    if (auto* rect = GetComponent<oc::RectTransform>())
        rect->SetSizeDelta(oc::Vec2(float(oc::Screen::width()) / 2, float(oc::Screen::height())));
    shared().instance = this;
    object().SetActive(true);
}

void RotationJoystick::OnEnable() { shared().isPointerDown = false; }

void RotationJoystick::OnDestroy() {
    // Another area may have been created since and taken the slot, so only the current holder
    // clears it.
    if (shared().instance.get() == this) shared().instance = nullptr;
}

void RotationJoystick::Reset() { shared().isPointerDown = false; }

void RotationJoystick::OnUpdate() {
    Track();
    Publish();
}

void RotationJoystick::Track() {
    Shared& s = shared();
    // Cleared ahead of the early returns below, so a frame without movement reads as zero instead
    // of repeating the last swipe.
    s.delta = oc::Vec2(0, 0);
    auto* input = engine().system<oc::InputSystem>();
    if (!input) return;
    const auto& touches = input->touches();
    if (!s.isPointerDown) {
        const int half = input->screenWidth() / 2;
        for (const oc::Touch& t : touches) {
            if (t.position.x > float(half) && t.phase == oc::TouchPhase::Moved) {
                s.isPointerDown = true;
                fingerId = t.fingerId;
                break;
            }
        }
        return;  // the first frame of tracking gives no camera input
    }
    if (touches.empty()) return;
    const oc::Touch* t = input->FindTouch(fingerId);
    if (!t) return;
    if (t->phase == oc::TouchPhase::Ended) {
        s.isPointerDown = false;
        return;
    }
    // A finger that moved within no time (it cannot, but a runner may feed it) gives none.
    if (t->phase != oc::TouchPhase::Moved || t->deltaTime <= 0) return;
    // Pixels per second, then screen fractions per second: 96 pixels in 0.02 s is 4800, which on a
    // 1920 pixel wide screen gives 2.5.
    oc::Vec2 d = t->deltaPosition / t->deltaTime;
    d.x /= float(input->screenWidth());
    d.y /= float(input->screenHeight());
    // The threshold applies to the combined length, so a slow vertical part survives beside a fast
    // horizontal one.
    if (glm::length(d) < kMinimumSwipe) d = oc::Vec2(0, 0);
    s.delta = d;
}

void RotationJoystick::Publish() {
    // The lookup is repeated each frame until the joystick is found; until then the movement axes
    // get zero.
    if (!movement_) movement_ = oc::Joystick::Find("Movement");
    const oc::Vec2 move = movement_ ? movement_->Direction() : oc::Vec2(0, 0);
    // A gamepad's right stick turns the camera as a steady swipe would.
    oc::Vec2 look = shared().delta;
    if (const auto* input = engine().system<oc::InputSystem>()) {
        const oc::Vec2 stick = input->rightStick();
        // The dead zone is a plain cut without rescaling: a tilt of 0.1 adds nothing, a tilt of
        // 0.2 adds 0.12. The sum stays in the local copy, so delta() reports touch alone.
        if (glm::length(stick) > kStickDeadZone) look += stick * kStickSwipeSpeed;
    }
    if (horizontal_) horizontal_->Update(move.x);
    if (vertical_) vertical_->Update(move.y);
    if (mouseX_) mouseX_->Update(look.x * kMouseXGain);
    if (mouseY_) mouseY_->Update(look.y * kMouseYGain);
}
