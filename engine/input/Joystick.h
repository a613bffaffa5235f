#pragma once
// Joystick: the on-screen stick. A finger that begins on it drives it: the value is the
// finger's offset from the stick's centre (the touch-down point when `floating`) divided by
// handleRange (UI units, scaled with the canvas), kept inside the unit circle; offsets below
// deadZone (a fraction of the range) read as zero. Lifting the finger recentres it.
// Registered by `joystickName` while enabled, found with Joystick::Find.
//
// Content fields: "joystickName" ("Movement"), "handleRange" (100), "deadZone" (0),
// "floating" (false), "handle" (the knob's rectangle, moved with the value).

#include <string>
#include <string_view>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/OnScreenControl.h"

namespace oc {

class RectTransform;

class Joystick : public OnScreenControl {
    OC_COMPONENT(Joystick)
public:
    std::string joystickName = "Movement";
    float handleRange = 100;
    float deadZone = 0;
    bool floating = false;
    Ref<RectTransform> handle;

    static void DeclareFields(Fields<Joystick>& f);
    void OnEnable() override;
    void OnDisable() override;

    // The current engine's joystick registered under name, or null.
    static Joystick* Find(std::string_view name);

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    bool isHeld() const { return fingerId_ >= 0; }
    // Lets go of the finger and recentres.
    void Reset();
    // Drives the stick from code (the autopilot) until a finger takes it or Reset.
    void SetValue(const Vec2& value);

    void ProcessTouches(const std::vector<Touch>& touches) override;

protected:
    void ReleaseTouch() override { Reset(); }

private:
    Vec2 Centre() const;
    void Apply(const Vec2& value);
    int fingerId_ = -1;
    Vec2 origin_{0, 0};
    Vec2 value_{0, 0};
};

}  // namespace oc
