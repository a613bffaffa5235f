/*
 * Polls the stage player's inventory every frame and mirrors the item count into a label and the
 * button's visibility. A press runs Use, which checks stock and health, takes one item, heals and
 * refreshes the display at once. The player is looked up anew each time, so no pointer to it is
 * kept between calls.
 */
#include "game/player/MedkitButtonUI.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "platform/character/Inventory.h"

OC_REGISTER_COMPONENT(MedkitButtonUI)

namespace {
IStagePlayer* StagePlayer() {
    if (!ExtraStageManager::HaveInstance()) return nullptr;
    ExtraStageManager* stage = ExtraStageManager::Instance();
    return stage ? stage->player.get() : nullptr;
}
}  // namespace

void MedkitButtonUI::DeclareFields(oc::Fields<MedkitButtonUI>& f) {
    f.Add("itemId", &MedkitButtonUI::itemId);
    f.Add("healAmount", &MedkitButtonUI::healAmount);
    f.Add("button", &MedkitButtonUI::button);
    f.Add("countDisplay", &MedkitButtonUI::countDisplay);
}

void MedkitButtonUI::OnCreate() {
    if (button)
        button->onClick.Subscribe([self = oc::Ref<MedkitButtonUI>(this)] {
            // The handler tests its reference first, so a press after this component is gone does
            // nothing.
            if (self) self->Use();
        });
}

void MedkitButtonUI::OnStart() { ShowCount(CarriedCount()); }

// The count changes by the shop, by a use and by the stage's re-equipping: a compare per
// frame, and the label only when it changed.
void MedkitButtonUI::OnUpdate() {
    if (const int count = CarriedCount(); count != shownCount_) ShowCount(count);
}

int MedkitButtonUI::CarriedCount() const {
    IStagePlayer* player = StagePlayer();
    oc::Inventory* items = player ? player->Items() : nullptr;
    return items ? items->GetAmount(itemId) : 0;
}

void MedkitButtonUI::ShowCount(int count) {
    shownCount_ = count;
    if (countDisplay) countDisplay->SetText(fmt::format("x{}", count));
    // This object stays active to keep watching; the button comes and goes.
    if (button) button->object().SetActive(count > 0);
}

bool MedkitButtonUI::Use() {
    IStagePlayer* player = StagePlayer();
    oc::Inventory* inventory = player ? player->Items() : nullptr;
    if (!inventory || inventory->GetAmount(itemId) < 1) return false;
    const float health = player->CurrentHealth();
    // Both refusals come before the removal, so no medkit is lost: with a maximum of 100, health 0
    // or 100 stops here and 99 goes on.
    if (health <= 0 || health >= player->MaxHealth()) return false;
    inventory->RemoveAmount(itemId, 1);
    player->AddHealth(static_cast<float>(healAmount));
    // Also updates shownCount_, so the next OnUpdate sees no difference and leaves the label
    // alone.
    ShowCount(CarriedCount());
    return true;
}
