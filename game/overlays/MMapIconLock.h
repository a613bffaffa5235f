#pragma once
// Keeps a minimap icon at a constant size on the minimap's screen while the minimap zooms, and
// upright while it turns (when lockRotation).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MMapIconLock : public oc::Component {
    OC_COMPONENT(MMapIconLock)
public:
    oc::Vec3 originScale{1, 1, 1};
    bool lockRotation = true;

    static void DeclareFields(oc::Fields<MMapIconLock>& f) { f.Add("lockRotation", &MMapIconLock::lockRotation); }
    void OnCreate() override { originScale = transform().localScale(); }
    void OnLateUpdate() override;
};
