#pragma once
// Views of the HUD for gameplay: the few widgets each subsystem works with, found once by the
// HUD root at its creation (UIControl::OnCreate) and read from it whole. Gameplay holds a view
// (or takes it from StageHud) instead of walking from the stage manager through the HUD
// root's objects to their components; the HUD's layout may change without touching gameplay.
//
// Every entry is a weak reference: null when the HUD has no such widget (a trimmed test HUD,
// a panel the designers removed), and null again once the widget is destroyed. A view is
// read-only data; what a widget shows stays the widget's business.

#include <array>

#include "engine/core/Ref.h"

namespace oc {
class Button;
class Object;
}  // namespace oc
class AbilityButtonUI;
class ActivatibleButton;
class ArrestGauge;
class CrossHair;
class InteractBtn;
class JumpButtonUI;
class QuestUIControl;
class UIControl;

// The player's on-screen buttons and cross-hair: the control layer, the traversal and the
// abilities.
struct PlayerHudView {
    oc::Ref<JumpButtonUI> jump;
    oc::Ref<oc::Button> jumpButton;       // the jump button's own button (spotlights)
    oc::Ref<InteractBtn> interact;        // get in, climb, pick up: one context button
    oc::Ref<oc::Button> throwButton;
    oc::Ref<CrossHair> crosshair;
    oc::Ref<ActivatibleButton> hook, aim, glide;  // lit while the hook aims, aiming, gliding
    oc::Ref<AbilityButtonUI> hookUses;    // the grapple's uses, shown on the hook button
    std::array<oc::Ref<AbilityButtonUI>, 4> abilities;  // the four special abilities, in order
};

// What the player's driver needs: the context button that offers getting in and out.
struct VehicleHudView {
    oc::Ref<InteractBtn> getIn;
};

// The quest HUD: the mission button, the offers, the timer and the result screen.
struct QuestHudView {
    oc::Ref<QuestUIControl> quests;
};

// The police stars of the arrest gauge.
struct PoliceHudView {
    oc::Ref<ArrestGauge> stars;
};

// The views of the stage's HUD, or null outside a stage or before its HUD root exists.
namespace StageHud {
UIControl* Root();
const PlayerHudView* Player();
const VehicleHudView* Vehicle();
const QuestHudView* Quests();
const PoliceHudView* Police();
}  // namespace StageHud
