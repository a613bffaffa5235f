#pragma once
// A toggle that clicks and shows its check graphic only while on.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Toggle;
}

class ToggleDisableImage : public oc::Component {
    OC_COMPONENT(ToggleDisableImage)
public:
    // The toggle; the one on this object when unset.
    oc::Ref<oc::Toggle> toggle;

    static void DeclareFields(oc::Fields<ToggleDisableImage>& f);
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnToggle(bool isOn);
};
