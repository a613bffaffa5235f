/*
 * Follows one finger and turns its offset from origin_ into a vector of length 1 at most.
 * ProcessTouches either claims a finger that begins on the stick or follows the one in fingerId_,
 * and Apply is the one place that writes value_ and moves the handle. No control id is set here,
 * so the value is read from the joystick itself, not through a bound control.
 */
#include "engine/input/Joystick.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"

namespace oc {

void Joystick::DeclareFields(Fields<Joystick>& f) {
    f.Add("joystickName", &Joystick::joystickName);
    f.Add("handleRange", &Joystick::handleRange);
    f.Add("deadZone", &Joystick::deadZone);
    f.Add("floating", &Joystick::floating);
    f.Add("handle", &Joystick::handle);
}

void Joystick::OnEnable() {
    // The name is read only here, so a change while enabled does not affect lookups until the next
    // enable.
    if (InputSystem* i = input()) i->RegisterJoystick(joystickName, this);
    OnScreenControl::OnEnable();
}

void Joystick::OnDisable() {
    if (InputSystem* i = input()) i->UnregisterJoystick(this);
    OnScreenControl::OnDisable();
}

Joystick* Joystick::Find(std::string_view name) {
    Engine* e = Engine::CurrentOrNull();
    InputSystem* i = e ? e->system<InputSystem>() : nullptr;
    return i ? i->FindJoystick(name) : nullptr;
}

void Joystick::Reset() {
    fingerId_ = -1;
    Apply(Vec2(0));
}

void Joystick::SetValue(const Vec2& value) {
    // A finger holding the stick outranks code, so the call is ignored meanwhile.
    if (fingerId_ < 0) Apply(value);
}

Vec2 Joystick::Centre() const {
    if (const RectTransform* r = GetComponent<RectTransform>()) {
        const Vec3 c = r->transform().TransformPoint(Vec3(r->rect().center(), 0));
        return Vec2(c.x, c.y);
    }
    const Vec3 p = transform().position();
    return Vec2(p.x, p.y);
}

void Joystick::Apply(const Vec2& v) {
    const float len = glm::length(v);
    // With handleRange 100 and scale 2, a finger 300 pixels to the right arrives as 1.5 and is cut
    // to (1, 0), which puts the handle at (100, 0).
    value_ = len > 1 ? v / len : v;
    if (len < deadZone) value_ = Vec2(0);
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(value_ * handleRange);
}

void Joystick::ProcessTouches(const std::vector<Touch>& touches) {
    if (fingerId_ >= 0) {
        const Touch* mine = nullptr;
        for (const Touch& t : touches)
            if (t.fingerId == fingerId_) mine = &t;
        // A finger missing from the list is treated as lifted, so the stick cannot stay deflected.
        if (!mine || mine->phase == TouchPhase::Ended || mine->phase == TouchPhase::Cancelled) {
            Reset();
            return;
        }
        const float scale = transform().lossyScale().x;
        const float range = handleRange * (scale > 0 ? scale : 1.0f);
        Apply(range > 0 ? (mine->position - origin_) / range : Vec2(0));
        return;
    }
    for (const Touch& t : touches) {
        // Only a touch that begins here is claimed; a finger sliding in from elsewhere is ignored.
        if (t.phase != TouchPhase::Began || !Hits(t.position)) continue;
        fingerId_ = t.fingerId;
        // The origin stays fixed for the whole hold; a floating stick therefore starts at zero.
        origin_ = floating ? t.position : Centre();
        const float scale = transform().lossyScale().x;
        const float range = handleRange * (scale > 0 ? scale : 1.0f);
        Apply(range > 0 ? (t.position - origin_) / range : Vec2(0));
        return;
    }
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Joystick)
