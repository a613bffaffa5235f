#pragma once
// Toggle: an on/off control. A click flips it; SetIsOn changes it and raises
// onValueChanged(isOn) when the value changed; SetIsOnWithoutNotify changes it silently.
// `graphic` (the check mark) is shown while on.
//
// Content fields: "interactable", "targetGraphic", "isOn" (false), "graphic".

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace oc {

class Toggle : public Selectable {
    OC_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    static void DeclareFields(Fields<Toggle>& f);
    void OnCreate() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace oc
