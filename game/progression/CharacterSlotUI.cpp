/*
 * Holds the view of one character and makes no decisions. CharacterSelectionUI fills it through
 * SetUp, finds it again by the ID in modelInfo and moves the border with SetSelected.
 */
#include "game/progression/CharacterSlotUI.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CharacterModelInfo.h"

OC_REGISTER_COMPONENT(CharacterSlotUI)

void CharacterSlotUI::DeclareFields(oc::Fields<CharacterSlotUI>& f) {
    f.Add("display", &CharacterSlotUI::display);
    f.Add("selectionBorder", &CharacterSlotUI::selectionBorder);
    f.Add("button", &CharacterSlotUI::button);
}

void CharacterSlotUI::SetUp(CharacterModelInfo& model) {
    modelInfo = &model;
    if (display) display->sprite = engine().assets().Find<oc::Sprite>(model.itemInfo.display);
}

void CharacterSlotUI::SetSelected(bool selected) {
    // Switches the border's whole object, so anything below it goes too.
    if (selectionBorder) selectionBorder->object().SetActive(selected);
}
