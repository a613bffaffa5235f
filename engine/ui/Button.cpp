/*
 * Raises onClick only while IsInteractable() holds; pointer clicks pass the same test through
 * Click().
 */
#include "engine/ui/Button.h"

namespace oc {

void Button::DeclareFields(Fields<Button>& f) { auto base = f.As<Selectable>(); Selectable::DeclareFields(base); }

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Button)
