#pragma once
// OnScreenButton: a HUD button that acts as a bound control while a finger holds it (or code
// holds it with Press/Release): "<Gamepad>/buttonWest" on the jump button raises "Jump".
//
// Content fields: "controlPath".

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/OnScreenControl.h"

namespace oc {

class OnScreenButton : public OnScreenControl {
    OC_COMPONENT(OnScreenButton)
public:
    std::string controlPath;

    static void DeclareFields(Fields<OnScreenButton>& f);

    // Held by code until Release (the autopilot's finger); takes effect at the next frame.
    void Press() { heldByCode_ = true; }
    void Release() { heldByCode_ = false; }
    bool isHeld() const { return controlValue_ > 0; }

    void ProcessTouches(const std::vector<Touch>& touches) override;

protected:
    void ReleaseTouch() override { DropHold(); }

private:
    void Resolve();
    std::string resolvedPath_ = "\n";  // never a path: resolved on the first frame
};

}  // namespace oc
