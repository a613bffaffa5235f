/*
 * Keeps an on/off state, its check mark and its listeners in step, with clicks going through the
 * same setter as code.
 */
#include "engine/ui/Toggle.h"

namespace oc {

void Toggle::DeclareFields(Fields<Toggle>& f) {
    auto base = f.As<Selectable>();
    Selectable::DeclareFields(base);
    f.Add("isOn", &Toggle::isOn_);
    f.Add("graphic", &Toggle::graphic);
}

// Loading writes isOn_ directly, so the graphic must be matched to it here.
void Toggle::OnCreate() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // Raised last, so listeners already see the new state.
    onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Toggle)
