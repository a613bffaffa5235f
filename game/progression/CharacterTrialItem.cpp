/*
 * Ties one offered character to a rewarded video: a click leads to Take, which requests the ad,
 * and a paid answer leads to Rewarded, which swaps the stage player's body and closes the
 * enclosing pop-up. SetUp has to store a model first; until then a click only makes its sound.
 */
#include "game/progression/CharacterTrialItem.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(CharacterTrialItem)

void CharacterTrialItem::DeclareFields(oc::Fields<CharacterTrialItem>& f) {
    f.Add("icon", &CharacterTrialItem::icon);
    f.Add("selectBtn", &CharacterTrialItem::selectBtn);
}

void CharacterTrialItem::OnCreate() {
    if (!selectBtn) return;
    oc::Ref<CharacterTrialItem> self = this;
    selectBtn->onClick.Subscribe([self] {
        ClickSound::PlayClick();
        if (self) self->Take();
    });
}

void CharacterTrialItem::SetUp(CharacterModelInfo& model) {
    modelInfo = &model;
    if (icon) icon->sprite = engine().assets().Find<oc::Sprite>(model.itemInfo.display);
}

void CharacterTrialItem::Take() {
    if (!modelInfo) return;
    oc::Ref<CharacterTrialItem> self = this;
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int paid) {
            // The answer may come after this item is gone, so the Ref is tested before use. A
            // result of 0 leaves both the body and the open pop-up as they are.
            if (paid != 0 && self) self->Rewarded();
        },
        kVideoPlacement, true);
}

void CharacterTrialItem::Rewarded() {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    if (stage && modelInfo)
        if (IStagePlayer* player = stage->player.get()) player->SwitchModel(*modelInfo);
    if (CharacterTrialUI* trial = GetComponentInParent<CharacterTrialUI>(true)) trial->Close();
}
