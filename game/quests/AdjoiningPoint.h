#pragma once
// The gate from this map to a neighbouring one. Locked, it takes gems a little at a time while
// the player stands in it (a continuous event point: one instalment per trigger); the amount
// paid is kept in the profile for the ordered pair (this map, mapName), so the way back is
// paid separately and partial payments survive restarts. Fully paid, it swaps its panels and
// becomes a one-shot point: standing in it for timeToActive travels to mapName, arriving at
// the destination's marker with ID destinationID and carrying a high arrest gauge along.

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/EventPointBase.h"

namespace oc {
class Label;
}

class AdjoiningPoint : public EventPointBase {
    OC_COMPONENT(AdjoiningPoint)
public:
    // Instalments per price; a price below this still opens, one gem at a time.
    static constexpr int kInstalments = 20;
    // An arrest gauge above this goes on in the next map.
    static constexpr float kCarriedArrestGauge = 300;
    // Seconds the remainder takes to roll down, and before the panels swap once paid.
    static constexpr double kRollSeconds = 0.5;

    oc::Ref<OpenCloseAnim> lockedDisplay;
    oc::Ref<OpenCloseAnim> travelDisplay;
    int unlockAmount = 200;
    std::string mapName;
    int destinationID = 0;
    oc::Ref<oc::Label> currencyAmountDisplay;  // gems still to pay; may be unset
    int currentAmount = 0;
    std::string currentMap;
    int lastDisplayAmount = 0;
    bool waitCoroutine = false;

    static void DeclareFields(oc::Fields<AdjoiningPoint>& f);

    void OnStart() override;
    // Locked: pays one instalment. Unlocked: travels.
    void Active() override;

    bool Unlocked() const { return !isContinuous; }
    // The gems one instalment takes now (before the player's purse is looked at).
    int Instalment() const;

private:
    void Pay();
    void Travel();
    void ShowAmount();
    oc::Routine WaitTween();

    oc::Tween roll_;
};
