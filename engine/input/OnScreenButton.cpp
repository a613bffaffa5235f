/*
 * Gives the shared hold logic a control to feed, resolving controlPath again whenever it changes.
 */
#include "engine/input/OnScreenButton.h"

#include "engine/core/Log.h"
#include "engine/input/ControlPath.h"

namespace oc {

void OnScreenButton::DeclareFields(Fields<OnScreenButton>& f) { f.Add("controlPath", &OnScreenButton::controlPath); }

void OnScreenButton::Resolve() {
    // Stored even when resolving fails, so a bad path is logged once instead of every frame.
    resolvedPath_ = controlPath;
    control_ = ControlPath::Resolve(controlPath);
    if (control_ < 0)
        Log::Error("on-screen button \"{}\": unknown control path \"{}\"; it does nothing", object().name(), controlPath);
}

void OnScreenButton::ProcessTouches(const std::vector<Touch>& touches) {
    if (resolvedPath_ != controlPath) Resolve();
    TrackHold(touches);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::OnScreenButton)
