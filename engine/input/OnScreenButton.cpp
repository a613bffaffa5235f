#include "engine/input/OnScreenButton.h"

#include "engine/core/Log.h"
#include "engine/input/ControlPath.h"

namespace oc {

void OnScreenButton::DeclareFields(Fields<OnScreenButton>& f) { f.Add("controlPath", &OnScreenButton::controlPath); }

void OnScreenButton::Resolve() {
    resolvedPath_ = controlPath;
    control_ = ControlPath::Resolve(controlPath);
    if (control_ < 0)
        Log::Error("on-screen button \"{}\": unknown control path \"{}\"; it does nothing", object().name(), controlPath);
}

void OnScreenButton::ProcessTouches(const std::vector<Touch>& touches) {
    if (resolvedPath_ != controlPath) Resolve();
    if (fingerId_ >= 0) {
        const Touch* mine = nullptr;
        for (const Touch& t : touches)
            if (t.fingerId == fingerId_) mine = &t;
        if (!mine || mine->phase == TouchPhase::Ended || mine->phase == TouchPhase::Cancelled) fingerId_ = -1;
    }
    if (fingerId_ < 0)
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && Hits(t.position)) {
                fingerId_ = t.fingerId;
                break;
            }
    controlValue_ = (fingerId_ >= 0 || heldByCode_) ? 1.0f : 0.0f;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::OnScreenButton)
