/*
 * Runs the window where weapon skins are viewed, unlocked and chosen per weapon type. Choosing a
 * type fills the paint slots from the catalogue and previews one; previewing decides which of the
 * select, gem and video buttons show, and those buttons act on the previewed skin. The state
 * between calls is currentTypeIndex, currentPaintIndex and the skinItem of the paint slots, while
 * unlock progress and chosen skins live in ExtraDataManager. A video answers through Rewarded,
 * which works from the captured skin and not from the current preview.
 */
#include "game/progression/WeaponSkinWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/MainMenu.h"
#include "game/core/WeaponSkinItem.h"
#include "game/progression/UnlockRule.h"
#include "game/progression/WeaponPaintSlot.h"
#include "game/progression/WeaponTypeSlot.h"
#include "game/services/Analytics.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(WeaponSkinWindow)

void WeaponSkinWindow::DeclareFields(oc::Fields<WeaponSkinWindow>& f) {
    f.Add("typeList", &WeaponSkinWindow::typeList);
    f.Add("paintSlotList", &WeaponSkinWindow::paintSlotList);
    f.Add("unlockBtn", &WeaponSkinWindow::unlockBtn);
    f.Add("unlockVideoBtn", &WeaponSkinWindow::unlockVideoBtn);
    f.Add("selectBtn", &WeaponSkinWindow::selectBtn);
    f.Add("openBtn", &WeaponSkinWindow::openBtn);
    f.Add("closeBtn", &WeaponSkinWindow::closeBtn);
    f.Add("priceDisplay", &WeaponSkinWindow::priceDisplay);
    f.Add("unlockVideoDisplay", &WeaponSkinWindow::unlockVideoDisplay);
    f.Add("previewImage", &WeaponSkinWindow::previewImage);
    f.Add("selectedIndicator", &WeaponSkinWindow::selectedIndicator);
    f.Add("anim", &WeaponSkinWindow::anim);
}

namespace {
oc::Sprite* SpriteNamed(oc::Engine& engine, const std::string& name) { return engine.assets().Find<oc::Sprite>(name); }
void Show(oc::Button* b, bool on) {
    if (b) b->object().SetActive(on);
}
}  // namespace

void WeaponSkinWindow::Wire(oc::Button* button, void (WeaponSkinWindow::*action)()) {
    if (!button) return;
    // Through a handle: a click that outlives the screen does nothing.
    oc::Ref<WeaponSkinWindow> self = this;
    button->onClick.Subscribe([self, action] {
        ClickSound::PlayClick();
        if (self) (self.get()->*action)();
    });
}

// Type and paint buttons capture their list position, which is the index SwitchType and
// PreviewPaint expect; empty list entries are skipped.
void WeaponSkinWindow::OnCreate() {
    oc::Ref<WeaponSkinWindow> self = this;
    for (int i = 0; i < static_cast<int>(typeList.size()); ++i)
        if (typeList[static_cast<std::size_t>(i)] && typeList[static_cast<std::size_t>(i)]->button)
            typeList[static_cast<std::size_t>(i)]->button->onClick.Subscribe([self, i] {
                ClickSound::PlayClick();
                if (self) self->SwitchType(i);
            });
    for (int k = 0; k < static_cast<int>(paintSlotList.size()); ++k)
        if (paintSlotList[static_cast<std::size_t>(k)] && paintSlotList[static_cast<std::size_t>(k)]->button)
            paintSlotList[static_cast<std::size_t>(k)]->button->onClick.Subscribe([self, k] {
                ClickSound::PlayClick();
                if (self) self->PreviewPaint(k);
            });
    Wire(selectBtn.get(), &WeaponSkinWindow::Select);
    Wire(unlockBtn.get(), &WeaponSkinWindow::UnlockWithGems);
    Wire(unlockVideoBtn.get(), &WeaponSkinWindow::UnlockWithVideo);
    Wire(openBtn.get(), &WeaponSkinWindow::Open);
    Wire(closeBtn.get(), &WeaponSkinWindow::Close);
}


// Starting through Close sets up the closed state: the animation is played backwards and the menu
// is shown.
void WeaponSkinWindow::OnStart() { Close(); }

// Puts the profile's chosen skin on a type's icon, or no picture when none is chosen. An index out
// of range is ignored, so SwitchType can pass currentTypeIndex without testing it.
void WeaponSkinWindow::RefreshTypeIcon(int index) {
    if (index < 0 || index >= static_cast<int>(typeList.size())) return;
    WeaponTypeSlot* slot = typeList[static_cast<std::size_t>(index)].get();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!slot || !slot->display || !profile) return;
    WeaponSkinItem* chosen = profile->GetWeaponSkin(slot->type);
    slot->display->sprite = chosen ? SpriteNamed(engine(), chosen->UIDisplay) : nullptr;
}

void WeaponSkinWindow::SwitchType(int index) {
    if (index < 0 || index >= static_cast<int>(typeList.size()) || !typeList[static_cast<std::size_t>(index)]) return;
    // Runs before currentTypeIndex changes, so the icon renewed is that of the type being left.
    RefreshTypeIcon(currentTypeIndex);
    for (auto& t : typeList)
        if (t && t->selectionBorder) t->selectionBorder->object().SetActive(false);
    WeaponTypeSlot* slot = typeList[static_cast<std::size_t>(index)].get();
    if (slot->selectionBorder) slot->selectionBorder->object().SetActive(true);
    currentTypeIndex = index;

    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // Counts the paint slots used and carries on into the last loop, which hides the rest. Without
    // a registry or profile it stays 0 and the whole list is hidden.
    std::size_t k = 0;
    if (registry && profile) {
        auto skins = registry->weaponSkins.find(slot->type);
        if (skins != registry->weaponSkins.end()) {
            // Ends on the last locked skin in ID order, or on the first when none is locked.
            for (const auto& [id, skin] : skins->second) {
                if (k >= paintSlotList.size()) break;
                if (WeaponPaintSlot* paint = paintSlotList[k].get()) {
                    paint->object().SetActive(true);
                    paint->skinItem = skin;
                    if (paint->display) paint->display->sprite = SpriteNamed(engine(), skin->itemInfo.display);
                    const bool locked = !UnlockRule::IsUnlocked(profile->GetUnlockStatus(id), skin->itemInfo.cost);
                    // Each call replaces the previous preview, so the last one stands: with skins
                    // unlocked, locked, locked, unlocked, it previews 0, 1, 2 and stays on 2.
                    if (k == 0 || locked) PreviewPaint(static_cast<int>(k));
                }
                ++k;
            }
        }
    }
    for (; k < paintSlotList.size(); ++k)
        if (paintSlotList[k]) {
            paintSlotList[k]->object().SetActive(false);
            // Clearing the item keeps a hidden slot from matching in Rewarded or from giving
            // previewedSkin a skin of the former type.
            paintSlotList[k]->skinItem = nullptr;
        }
}

// Null when the index is out of range or the slot holds no skin; the select and unlock actions
// then do nothing.
WeaponSkinItem* WeaponSkinWindow::previewedSkin() const {
    if (currentPaintIndex < 0 || currentPaintIndex >= static_cast<int>(paintSlotList.size())) return nullptr;
    const auto& slot = paintSlotList[static_cast<std::size_t>(currentPaintIndex)];
    return slot ? slot->skinItem : nullptr;
}

void WeaponSkinWindow::PreviewPaint(int index) {
    if (index < 0 || index >= static_cast<int>(paintSlotList.size()) || !paintSlotList[static_cast<std::size_t>(index)])
        return;
    currentPaintIndex = index;
    for (auto& p : paintSlotList)
        if (p && p->selectionBorder) p->selectionBorder->object().SetActive(false);
    WeaponPaintSlot* paint = paintSlotList[static_cast<std::size_t>(index)].get();
    if (paint->selectionBorder) paint->selectionBorder->object().SetActive(true);
    WeaponSkinItem* skin = paint->skinItem;
    if (previewImage) previewImage->sprite = skin ? SpriteNamed(engine(), skin->UIDisplay) : nullptr;

    // Everything is switched off first, so each case below turns on only what it needs and an
    // empty slot ends with no button.
    if (selectedIndicator) selectedIndicator->SetActive(false);
    Show(selectBtn.get(), false);
    Show(unlockBtn.get(), false);
    Show(unlockVideoBtn.get(), false);
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!skin || !profile) return;
    const int cost = skin->itemInfo.cost;
    const int progress = profile->GetUnlockStatus(skin->itemInfo.ID);
    if (!UnlockRule::IsUnlocked(progress, cost)) {
        // The video is offered only while the gems fall short: at a cost of 60, a player with 40
        // gems gets both buttons, one with 60 the gem button alone.
        if (profile->Gem() < cost) {
            Show(unlockVideoBtn.get(), true);
            if (unlockVideoDisplay) unlockVideoDisplay->SetText(UnlockRule::VideoCounterText(progress, cost));
        }
        // The gem button stays even when the gems do not cover the price.
        Show(unlockBtn.get(), true);
        if (priceDisplay) priceDisplay->SetText(std::to_string(cost));
        return;
    }
    WeaponSkinItem* chosen = profile->GetWeaponSkin(skin->type);
    if (chosen == skin) {
        if (selectedIndicator) selectedIndicator->SetActive(true);
    } else {
        Show(selectBtn.get(), true);
    }
}

// Does not test the unlock state itself: PreviewPaint shows the select button only for unlocked
// skins, and UnlockWithGems calls this after recording the purchase. A new caller must hold to
// that.
void WeaponSkinWindow::Select() {
    WeaponSkinItem* skin = previewedSkin();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!skin || !profile || currentTypeIndex < 0 || currentTypeIndex >= static_cast<int>(typeList.size())) return;
    WeaponTypeSlot* slot = typeList[static_cast<std::size_t>(currentTypeIndex)].get();
    if (!slot) return;
    profile->SetWeaponSkin(slot->type, skin->itemInfo.ID);
    if (slot->display) slot->display->sprite = SpriteNamed(engine(), skin->UIDisplay);
    Show(selectBtn.get(), false);
    if (selectedIndicator) selectedIndicator->SetActive(true);
}

void WeaponSkinWindow::UnlockWithGems() {
    WeaponSkinItem* skin = previewedSkin();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!skin || !profile) return;
    const int cost = skin->itemInfo.cost;
    if (profile->Gem() < cost) return UnlockRule::PlayBuyClip(false);
    profile->AddGem(-cost, CurrencyCause::Unlock);
    // Replaces the count of watched videos rather than adding to it. It comes before Select, which
    // expects an unlocked skin.
    profile->SetUnlockStatus(skin->itemInfo.ID, UnlockRule::kBoughtProgress);
    profile->SaveGame();
    Select();
    // Select only swaps the select button for the indicator, so the unlock buttons are hidden
    // here.
    Show(unlockBtn.get(), false);
    Show(unlockVideoBtn.get(), false);
    Analytics::LogEventByName(skin->itemInfo.ID + " unlocked");
    UnlockRule::PlayBuyClip(true);
}

void WeaponSkinWindow::UnlockWithVideo() {
    WeaponSkinItem* skin = previewedSkin();
    if (!skin) return;
    oc::Ref<WeaponSkinWindow> self = this;
    // Slot index and skin are both kept, since the preview may have changed by the time the video
    // ends.
    const int index = currentPaintIndex;
    Marlin::MarlinAdManager::ShowAdsReward(
        [self, index, skin](int paid) {
            if (paid != 0 && self) self->Rewarded(index, skin);
        },
        kVideoPlacement, true);
}

// Each paid video adds one step. With a video worth 25 gems and a cost of 60, two give 50 and the
// skin stays locked; the third gives 75, unlocks it and makes it the chosen skin at once.
void WeaponSkinWindow::Rewarded(int paintIndex, WeaponSkinItem* skin) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    const std::string& id = skin->itemInfo.ID;
    profile->SetUnlockStatus(id, profile->GetUnlockStatus(id) + 1);
    if (UnlockRule::IsUnlocked(profile->GetUnlockStatus(id), skin->itemInfo.cost)) {
        Analytics::LogEventByName(id + " unlocked");
        profile->SetWeaponSkin(skin->type, id);
        // Found by the skin's type and not by currentTypeIndex, as another type may be current by
        // now.
        for (auto& t : typeList)
            if (t && t->type == skin->type && t->display) t->display->sprite = SpriteNamed(engine(), skin->UIDisplay);
    }
    // Reached for a partial step too, so progress is saved before the skin is fully paid.
    profile->SaveGame();
    // The same slot again, unless the window moved to another type meanwhile.
    if (paintIndex >= 0 && paintIndex < static_cast<int>(paintSlotList.size()) &&
        paintSlotList[static_cast<std::size_t>(paintIndex)] &&
        paintSlotList[static_cast<std::size_t>(paintIndex)]->skinItem == skin)
        PreviewPaint(paintIndex);
}

void WeaponSkinWindow::Open() {
    if (anim) anim->Restart();
    // Last to first: every type icon is refreshed and the first type ends current.
    for (int i = static_cast<int>(typeList.size()) - 1; i >= 0; --i) SwitchType(i);
    if (MainMenu* menu = MainMenu::Instance()) menu->HideMenu();
}

void WeaponSkinWindow::Close() {
    // Select makes no save call of its own; this one covers choices made while the window was
    // open.
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
    // The window leaves by its opening animation in reverse; the object itself is not deactivated
    // here.
    if (anim) anim->PlayBackwards();
    if (MainMenu* menu = MainMenu::Instance()) menu->ShowMenu();
}
