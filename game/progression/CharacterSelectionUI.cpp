/*
 * Runs the screen where the player browses characters, unlocks them and picks one. OnStart builds
 * one slot per registered model and wires the buttons; from then on PreviewSlot is the centre,
 * storing currentIndex and deciding which button fits the previewed model. The unlock and select
 * actions take their model from that index through previewedModel. Previewing changes only the
 * model on show in the menu; the profile's current model changes on selection or when a video
 * completes an unlock. Close puts the profile's model back and saves.
 */
#include "game/progression/CharacterSelectionUI.h"

#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/MainMenu.h"
#include "game/progression/CharacterSlotUI.h"
#include "game/progression/UnlockRule.h"
#include "game/services/Analytics.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(CharacterSelectionUI)

void CharacterSelectionUI::DeclareFields(oc::Fields<CharacterSelectionUI>& f) {
    f.Add("slotTemplate", &CharacterSelectionUI::slotTemplate);
    f.Add("container", &CharacterSelectionUI::container);
    f.Add("unlockBtn", &CharacterSelectionUI::unlockBtn);
    f.Add("unlockVideoBtn", &CharacterSelectionUI::unlockVideoBtn);
    f.Add("openBtn", &CharacterSelectionUI::openBtn);
    f.Add("closeBtn", &CharacterSelectionUI::closeBtn);
    f.Add("selectBtn", &CharacterSelectionUI::selectBtn);
    f.Add("videoAmountDisplay", &CharacterSelectionUI::videoAmountDisplay);
    f.Add("priceDisplay", &CharacterSelectionUI::priceDisplay);
    f.Add("selectedIndicator", &CharacterSelectionUI::selectedIndicator);
    f.Add("anim", &CharacterSelectionUI::anim);
    f.Add("slotColumns", &CharacterSelectionUI::slotColumns);
    f.Add("slotOrigin", &CharacterSelectionUI::slotOrigin);
    f.Add("slotSpacing", &CharacterSelectionUI::slotSpacing);
}

// Binds one button to one member function, so all the fixed buttons share the click sound and the
// lifetime check. A button not set in the layout is skipped.
void CharacterSelectionUI::Wire(oc::Button* button, void (CharacterSelectionUI::*action)()) {
    if (!button) return;
    // Through a handle: a click that outlives the screen does nothing.
    oc::Ref<CharacterSelectionUI> self = this;
    button->onClick.Subscribe([self, action] {
        ClickSound::PlayClick();
        if (self) (self.get()->*action)();
    });
}

void CharacterSelectionUI::OnStart() {
    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    if (registry && slotTemplate && container) {
        for (const auto& [id, model] : registry->characterModels) {
            CharacterSlotUI* slot = engine().world().Instantiate(*slotTemplate, &container->transform());
            if (!slot) continue;
            // Filled in before it is activated, so the slot does not appear with the template's
            // content.
            slot->SetUp(*model);
            slot->object().SetActive(true);
            // Taken from the list's size, not from a loop counter, so a slot that failed to
            // instantiate leaves no gap in the grid and the index stays valid for PreviewSlot.
            const int index = static_cast<int>(slotList.size());
            if (auto* place = oc::RectTransform::Of(slot->object())) {
                // At least one column, since the count divides below. With 3 columns, index 4
                // lands in column 1, row 1: one spacing to the right of the origin and one down,
                // as y grows upwards.
                const int columns = slotColumns > 0 ? slotColumns : 1;
                place->SetAnchoredPosition(slotOrigin + oc::Vec2{slotSpacing.x * static_cast<float>(index % columns),
                                                             -slotSpacing.y * static_cast<float>(index / columns)});
            }
            if (slot->button) {
                oc::Ref<CharacterSelectionUI> self = this;
                slot->button->onClick.Subscribe([self, index] {
                    ClickSound::PlayClick();
                    if (self) self->PreviewSlot(index);
                });
            }
            slotList.emplace_back(slot);
        }
    }
    Wire(unlockBtn.get(), &CharacterSelectionUI::UnlockWithGems);
    Wire(unlockVideoBtn.get(), &CharacterSelectionUI::UnlockWithVideo);
    Wire(openBtn.get(), &CharacterSelectionUI::OpenCurrent);
    Wire(closeBtn.get(), &CharacterSelectionUI::Close);
    Wire(selectBtn.get(), &CharacterSelectionUI::Select);
    // Starts the screen in its closed state, with the menu showing the profile's current model.
    Close();
}


void CharacterSelectionUI::OpenCurrent() {
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) Open(profile->CurrentModelID());
}

// Opens on the slot whose model has this ID. If no slot has it, the screen still opens but the
// preview and its buttons stay as they were.
void CharacterSelectionUI::Open(const std::string& modelID) {
    if (anim) anim->Restart();
    if (MainMenu* menu = MainMenu::Instance()) {
        menu->HideMenu();
        menu->SwitchCloseUpView(true);
    }
    for (std::size_t i = 0; i < slotList.size(); ++i)
        if (slotList[i] && slotList[i]->modelInfo && slotList[i]->modelInfo->itemInfo.ID == modelID)
            return PreviewSlot(static_cast<int>(i));
}

// Null when the index is out of range, the slot is gone or its model is missing; the actions below
// rely on this and do nothing then.
CharacterModelInfo* CharacterSelectionUI::previewedModel() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(slotList.size())) return nullptr;
    const auto& slot = slotList[static_cast<std::size_t>(currentIndex)];
    return slot ? slot->modelInfo.get() : nullptr;
}

// An index outside the list is ignored before anything changes, so the former preview stays.
void CharacterSelectionUI::PreviewSlot(int index) {
    if (index < 0 || index >= static_cast<int>(slotList.size())) return;
    currentIndex = index;
    for (auto& slot : slotList)
        if (slot) slot->SetSelected(false);
    if (slotList[static_cast<std::size_t>(index)]) slotList[static_cast<std::size_t>(index)]->SetSelected(true);
    CharacterModelInfo* model = previewedModel();
    if (!model) return;
    if (MainMenu* menu = MainMenu::Instance()) menu->SwitchModel(*model);

    // Everything is hidden first and each path below shows at most one item: the indicator for the
    // current model, the select button for another unlocked one, the video button when gems are
    // short, or else the gem button.
    for (oc::Button* b : {unlockBtn.get(), selectBtn.get(), unlockVideoBtn.get()})
        if (b) b->object().SetActive(false);
    if (selectedIndicator) selectedIndicator->SetActive(false);

    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    const std::string& id = model->itemInfo.ID;
    const int cost = model->itemInfo.cost;
    const int progress = profile->GetUnlockStatus(id);
    if (UnlockRule::IsUnlocked(progress, cost)) {
        if (id == profile->CurrentModelID()) {
            if (selectedIndicator) selectedIndicator->SetActive(true);
        } else if (selectBtn) {
            selectBtn->object().SetActive(true);
        }
        return;
    }
    // Strictly less, so an exact balance is enough: at a cost of 50, a player with 49 gems is
    // offered the video and one with 50 the purchase.
    if (profile->Gem() < cost) {
        if (unlockVideoBtn) unlockVideoBtn->object().SetActive(true);
        if (videoAmountDisplay) videoAmountDisplay->SetText(UnlockRule::VideoCounterText(progress, cost));
        return;
    }
    if (unlockBtn) unlockBtn->object().SetActive(true);
    if (priceDisplay) priceDisplay->SetText(UnlockRule::GemPriceText(cost));
}

// Checks the balance again rather than relying on the button having been shown, and plays the
// refusal clip when it falls short. A successful purchase also selects the character.
void CharacterSelectionUI::UnlockWithGems() {
    CharacterModelInfo* model = previewedModel();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!model || !profile) return;
    const int cost = model->itemInfo.cost;
    if (profile->Gem() < cost) return UnlockRule::PlayBuyClip(false);
    profile->AddGem(-cost, CurrencyCause::Unlock);
    // Marks the model as bought in the same progress value that videos count up, so one IsUnlocked
    // test covers both ways of unlocking.
    profile->SetUnlockStatus(model->itemInfo.ID, UnlockRule::kBoughtProgress);
    Analytics::LogEventByName(model->itemInfo.ID + " unlocked");
    profile->SaveGame();
    Select();
    // Select switches only its own button and the indicator, so the purchase button has to be
    // hidden here.
    if (unlockBtn) unlockBtn->object().SetActive(false);
    UnlockRule::PlayBuyClip(true);
}

// The reward arrives through a callback, by which time another slot may be previewed. Index and ID
// are therefore copied now, so the video counts for the character it was watched for. A result of
// 0 grants nothing.
void CharacterSelectionUI::UnlockWithVideo() {
    CharacterModelInfo* model = previewedModel();
    if (!model) return;
    oc::Ref<CharacterSelectionUI> self = this;
    const int index = currentIndex;
    const std::string id = model->itemInfo.ID;
    Marlin::MarlinAdManager::ShowAdsReward(
        [self, index, id](int paid) {
            if (paid != 0 && self) self->Rewarded(index, id);
        },
        kVideoPlacement, true);
}

// Each video adds one step of progress, and the step that completes the unlock also makes the
// character current. The model is looked up again by ID; if the registry no longer finds it, no
// progress is recorded.
void CharacterSelectionUI::Rewarded(int slotIndex, const std::string& id) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    CharacterModelInfo* model = registry ? registry->FindCharacterModel(id) : nullptr;
    if (!profile || !model) return;
    profile->SetUnlockStatus(id, profile->GetUnlockStatus(id) + 1);
    if (UnlockRule::IsUnlocked(profile->GetUnlockStatus(id), model->itemInfo.cost)) {
        Analytics::LogEventByName(id + " unlocked");
        profile->SetCurrentModelID(id);
    }
    profile->SaveGame();
    // Runs after the progress and current ID are stored, because the preview reads both: it shows
    // either the new video count or, once unlocked, the selected indicator. It also brings the
    // view back to the rewarded slot.
    PreviewSlot(slotIndex);
}

// Updates the button and indicator directly instead of running the whole preview again, as the
// model is already on show. SaveGame is left to Close.
void CharacterSelectionUI::Select() {
    CharacterModelInfo* model = previewedModel();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!model || !profile) return;
    profile->SetCurrentModelID(model->itemInfo.ID);
    if (selectBtn) selectBtn->object().SetActive(false);
    if (selectedIndicator) selectedIndicator->SetActive(true);
}

void CharacterSelectionUI::Close() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    MainMenu* menu = MainMenu::Instance();
    // Replaces a character that was previewed but not chosen with the profile's current one,
    // before the menu returns.
    if (menu && profile)
        if (CharacterModelInfo* model = profile->CurrentModel()) menu->SwitchModel(*model);
    if (menu) menu->SwitchCloseUpView(false);
    if (profile) profile->SaveGame();
    // Plays the opening animation in reverse, the counterpart of the restart in Open.
    if (anim) anim->PlayBackwards();
    for (oc::Button* b : {unlockBtn.get(), selectBtn.get()})
        if (b) b->object().SetActive(false);
    if (selectedIndicator) selectedIndicator->SetActive(false);
    if (menu) menu->ShowMenu();
}
