#pragma once
// The tracking-permission prompt. This build never shows it and nothing asks it; it has no
// template, so Instance is null unless a scene places one.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Singletons.h"

class AppTrackingTransparency : public oc::Singleton<AppTrackingTransparency> {
    OC_COMPONENT(AppTrackingTransparency)
public:
    static void DeclareFields(oc::Fields<AppTrackingTransparency>&) {}
    bool IsShow() const { return false; }
};
