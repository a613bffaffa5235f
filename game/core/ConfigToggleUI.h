#pragma once
// One settings toggle bound to an integer preference ("music", "SFX", "Vibration"; 1 on,
// 0 off, on when never written). Each change goes through the profile, which writes the
// preference and tells its listeners.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Toggle;
}

class ConfigToggleUI : public oc::Component {
    OC_COMPONENT(ConfigToggleUI)
public:
    std::string prefName;
    // The toggle; the one on this object when unset.
    oc::Ref<oc::Toggle> toggle;

    static void DeclareFields(oc::Fields<ConfigToggleUI>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnToggle(bool isOn);
};
