#pragma once
// One character of the character screen's list: its picture, a border while it is
// previewed, and the button that previews it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
}  // namespace oc
class CharacterModelInfo;

class CharacterSlotUI : public oc::Component {
    OC_COMPONENT(CharacterSlotUI)
public:
    oc::Ref<oc::Image> display;
    oc::Ref<oc::Image> selectionBorder;
    oc::Ref<oc::Button> button;
    // The registry's model (a template, alive for the whole run).
    oc::Ref<CharacterModelInfo> modelInfo;

    static void DeclareFields(oc::Fields<CharacterSlotUI>& f);

    // Stores the model and shows its display sprite.
    void SetUp(CharacterModelInfo& model);
    void SetSelected(bool selected);
};
