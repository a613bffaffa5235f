#include "game/core/UIControl.h"

#include "game/core/ActivatibleButton.h"
#include "game/core/ExtraStageManager.h"
#include "game/overlays/UIFocusUtility.h"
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

void UIControl::OnCreate() {
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->UIControl = this;
}

void UIControl::ShowIngameUI(bool show) {
    for (oc::Object* o : {controlUI.get(), weaponDisplayUI.get(), questUIControl.get()})
        if (o) o->SetActive(show);
}

void UIControl::LoadingVisual(bool show) {
    if (loadingDisplay) loadingDisplay->SetActive(show);
}

bool UIControl::IsExclusiveUIShowing() const {
    for (const auto& e : exclusiveElement)
        if (e && e->activeInHierarchy()) return true;
    return false;
}
