/*
 * Ties a UI element to this object's enabled state: enabling hands it to the overlay manager, each
 * late update repositions it there, and disabling asks for its return.
 */
#include "game/overlays/WorldSpaceOverlayElement.h"

#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/overlays/WorldOverlayManager.h"

OC_REGISTER_COMPONENT(WorldSpaceOverlayElement)

namespace {
// Looked up on every call and null when a link is absent, so callers simply skip their work
// without a stage or UI.
WorldOverlayManager* Manager() {
    if (!ExtraStageManager::HaveInstance()) return nullptr;
    UIControl* ui = ExtraStageManager::Instance()->UIControl.get();
    return ui && ui->worldOverlayManager ? ui->worldOverlayManager->GetComponent<WorldOverlayManager>() : nullptr;
}
}  // namespace

void WorldSpaceOverlayElement::OnEnable() {
    if (WorldOverlayManager* m = Manager(); m && element) m->Add(*element);
}

void WorldSpaceOverlayElement::OnLateUpdate() {
    if (WorldOverlayManager* m = Manager(); m && element)
        element->transform().SetLocalPosition(m->GetRelativePosition(transform().position(), *element));
}

void WorldSpaceOverlayElement::OnDisable() {
    if (WorldOverlayManager* m = Manager(); m && element) m->Return(*element, transform());
}
