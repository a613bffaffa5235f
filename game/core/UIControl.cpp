/*
 * Gathers the stage's HUD objects and hands them to gameplay code as small views grouped by use:
 * player, vehicle, quests and police. OnCreate looks up the components once, then registers this
 * HUD with the stage manager. The StageHud functions start from that registration and return
 * pointers into the registered HUD, or null when there is none. The remaining methods show or hide
 * groups of HUD objects and tell whether an exclusive one is visible.
 */
#include "game/core/UIControl.h"

#include "engine/ui/Button.h"
#include "game/core/ActivatibleButton.h"
#include "game/core/ExtraStageManager.h"
#include "game/overlays/UIFocusUtility.h"
#include "game/player/AbilityButtonUI.h"
#include "game/player/CrossHair.h"
#include "game/player/InteractBtn.h"
#include "game/player/JumpButtonUI.h"
#include "game/population/ArrestGauge.h"
#include "game/quests/QuestUIControl.h"
#include "game/world_events/WorldEventAnnouncer.h"

OC_REGISTER_COMPONENT(UIControl)

void UIControl::DeclareFields(oc::Fields<UIControl>& f) {
    f.Add("controlUI", &UIControl::controlUI);
    f.Add("worldEventAnnouncer", &UIControl::worldEventAnnouncer);
    f.Add("weaponDisplayUI", &UIControl::weaponDisplayUI);
    f.Add("loadingDisplay", &UIControl::loadingDisplay);
    f.Add("arrestGauge", &UIControl::arrestGauge);
    f.Add("questUIControl", &UIControl::questUIControl);
    f.Add("shopUIControl", &UIControl::shopUIControl);
    f.Add("jumpBtn", &UIControl::jumpBtn);
    f.Add("interactBtn", &UIControl::interactBtn);
    f.Add("throwBtn", &UIControl::throwBtn);
    f.Add("characterTrialUI", &UIControl::characterTrialUI);
    f.Add("crosshair", &UIControl::crosshair);
    f.Add("ammoRefillUI", &UIControl::ammoRefillUI);
    f.Add("weaponSelectionUI", &UIControl::weaponSelectionUI);
    f.Add("minimap", &UIControl::minimap);
    f.Add("uIFocusUtility", &UIControl::uIFocusUtility);
    f.Add("worldOverlayManager", &UIControl::worldOverlayManager);
    f.Add("hookBtn", &UIControl::hookBtn);
    f.Add("aimBtn", &UIControl::aimBtn);
    f.Add("glideBtn", &UIControl::glideBtn);
    f.Add("exclusiveElement", &UIControl::exclusiveElement);
    f.Add("ability1Button", &UIControl::ability1Button);
    f.Add("ability2Button", &UIControl::ability2Button);
    f.Add("ability3Button", &UIControl::ability3Button);
    f.Add("ability4Button", &UIControl::ability4Button);
}

namespace {
// An unset object gives an empty reference, so a HUD lacking some buttons still builds its views;
// users of a view must check each entry.
template <class T>
oc::Ref<T> On(const oc::Ref<oc::Object>& o) {
    return o ? oc::Ref<T>(o->GetComponent<T>()) : oc::Ref<T>();
}
}  // namespace

void UIControl::OnCreate() {
    BuildViews();
    // Registered only after BuildViews, so whoever reaches the HUD through the stage finds its
    // views already filled.
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->UIControl = this;
}

void UIControl::BuildViews() {
    PlayerHudView& p = playerView_;
    p.jump = On<JumpButtonUI>(jumpBtn);
    p.jumpButton = On<oc::Button>(jumpBtn);
    p.interact = On<InteractBtn>(interactBtn);
    p.throwButton = On<oc::Button>(throwBtn);
    p.crosshair = On<CrossHair>(crosshair);
    p.hook = hookBtn;
    p.aim = aimBtn;
    p.glide = glideBtn;
    p.hookUses = hookBtn ? oc::Ref<AbilityButtonUI>(hookBtn->GetComponent<AbilityButtonUI>()) : nullptr;
    // The order fixes the slots: ability1Button lands in abilities[0], ability4Button in
    // abilities[3]. The loop below runs to the view's size, so this list needs at least that many
    // entries.
    const oc::Ref<oc::Object>* abilities[] = {&ability1Button, &ability2Button, &ability3Button, &ability4Button};
    for (std::size_t i = 0; i < p.abilities.size(); ++i) p.abilities[i] = On<AbilityButtonUI>(*abilities[i]);
    // Getting in shares the interact button, so this must come after p.interact is set.
    vehicleView_.getIn = p.interact;
    questView_.quests = On<QuestUIControl>(questUIControl);
    policeView_.stars = On<ArrestGauge>(arrestGauge);
}

IFocusHighlight* UIControl::focusHighlight() const { return uIFocusUtility.get(); }

namespace StageHud {
// Asks HaveInstance first, so a mere query does not go through Instance() when there is no stage
// manager.
UIControl* Root() { return ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance()->UIControl.get() : nullptr; }
// The view lives inside the UIControl, so the pointer is good only as long as that HUD exists;
// fetch it again rather than keep it.
const PlayerHudView* Player() {
    UIControl* hud = Root();
    return hud ? &hud->playerView() : nullptr;
}
const VehicleHudView* Vehicle() {
    UIControl* hud = Root();
    return hud ? &hud->vehicleView() : nullptr;
}
const QuestHudView* Quests() {
    UIControl* hud = Root();
    return hud ? &hud->questView() : nullptr;
}
const PoliceHudView* Police() {
    UIControl* hud = Root();
    return hud ? &hud->policeView() : nullptr;
}
}  // namespace StageHud

void UIControl::ShowIngameUI(bool show) {
    for (oc::Object* o : {controlUI.get(), weaponDisplayUI.get(), questUIControl.get()})
        if (o) o->SetActive(show);
}

void UIControl::LoadingVisual(bool show) {
    if (loadingDisplay) loadingDisplay->SetActive(show);
}

bool UIControl::IsExclusiveUIShowing() const {
    // Tests the whole parent chain: a panel switched on beneath a hidden parent does not count as
    // showing. Unset entries are skipped.
    for (const auto& e : exclusiveElement)
        if (e && e->activeInHierarchy()) return true;
    return false;
}
