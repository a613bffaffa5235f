/*
 * Binds the fields common to pressable controls and decides whether one may react, combining its
 * own flag, its active state and its canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace oc {

void Selectable::DeclareFields(Fields<Selectable>& f) {
    f.Add("interactable", &Selectable::interactable);
    f.Add("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(object());
}

}  // namespace oc
