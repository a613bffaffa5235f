#pragma once
// CanvasGroup: opacity and interaction of a subtree. The effective opacity multiplies the
// groups from here up (a group with ignoreParentGroups stops the walk); a group that does
// not block raycasts hides its subtree from hit tests; one that is not interactable makes
// the buttons and toggles under it ignore clicks.
//
// Content fields: "alpha" (0..1, 1), "interactable" (true), "blocksRaycasts" (true),
// "ignoreParentGroups" (false).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class CanvasGroup : public Component {
    OC_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void DeclareFields(Fields<CanvasGroup>& f);

    // Opacity of what is drawn at `object`: the product of the enabled groups above it.
    static float EffectiveAlpha(const Object& object);
    static bool AllowsRaycasts(const Object& object);
    static bool AllowsInteraction(const Object& object);
};

}  // namespace oc
