#pragma once
// The in-game HUD root: one per stage, it holds every HUD panel and button as the designers
// placed them. At its creation it builds the views gameplay reads (HudViews.h): the player's
// buttons and cross-hair, the vehicle controls, the quest HUD and the police stars, so that a
// feature reads one record instead of walking from a field here to a component under it.
// It is the one place of the game that knows every subsystem's panel classes.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/HudViews.h"

class ActivatibleButton;
class IFocusHighlight;
class UIFocusUtility;
class WorldEventAnnouncer;

class UIControl : public oc::Component {
    OC_COMPONENT(UIControl)
public:
    oc::Ref<oc::Object> controlUI;           // the on-screen controls
    oc::Ref<WorldEventAnnouncer> worldEventAnnouncer;
    oc::Ref<oc::Object> weaponDisplayUI;     // the fading weapon display
    oc::Ref<oc::Object> loadingDisplay;      // the loading cover
    oc::Ref<oc::Object> arrestGauge;
    oc::Ref<oc::Object> questUIControl;
    oc::Ref<oc::Object> shopUIControl;
    oc::Ref<oc::Object> jumpBtn;
    oc::Ref<oc::Object> interactBtn;
    oc::Ref<oc::Object> throwBtn;            // throws a grenade; refills them by video when none are left
    oc::Ref<oc::Object> characterTrialUI;
    oc::Ref<oc::Object> crosshair;
    oc::Ref<oc::Object> ammoRefillUI;
    oc::Ref<oc::Object> weaponSelectionUI;
    oc::Ref<oc::Object> minimap;
    oc::Ref<UIFocusUtility> uIFocusUtility;
    oc::Ref<oc::Object> worldOverlayManager;
    oc::Ref<ActivatibleButton> hookBtn, aimBtn, glideBtn;
    // Pop-ups that count as exclusive: while one shows, ad timing and reminders wait.
    std::vector<oc::Ref<oc::Object>> exclusiveElement;
    oc::Ref<oc::Object> ability1Button, ability2Button, ability3Button, ability4Button;

    static void DeclareFields(oc::Fields<UIControl>& f);

    // Registers itself as the stage manager's HUD and builds the views from the fields above.
    void OnCreate() override;

    // Built once at creation; entries read null where the HUD has no such widget.
    const PlayerHudView& playerView() const { return playerView_; }
    const VehicleHudView& vehicleView() const { return vehicleView_; }
    const QuestHudView& questView() const { return questView_; }
    const PoliceHudView& policeView() const { return policeView_; }
    // The focus highlight the screens owner shows its spotlights with, or null.
    IFocusHighlight* focusHighlight() const;

    // Shows or hides the on-screen controls, the weapon display and the quest UI together.
    void ShowIngameUI(bool show);
    void LoadingVisual(bool show);
    // Any exclusive pop-up is active in the scene.
    bool IsExclusiveUIShowing() const;

private:
    void BuildViews();

    PlayerHudView playerView_;
    VehicleHudView vehicleView_;
    QuestHudView questView_;
    PoliceHudView policeView_;
};
