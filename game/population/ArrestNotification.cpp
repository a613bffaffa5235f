/*
 * Shows the offer through the base class's throttle; once the video has paid, it lowers the wanted
 * gauge and then adds the money, skipping whichever singleton is absent.
 */
#include "game/population/ArrestNotification.h"

#include "game/core/ExtraDataManager.h"
#include "game/population/LawEnforcer.h"

OC_REGISTER_COMPONENT(ArrestNotification)

void ArrestNotification::DeclareFields(oc::Fields<ArrestNotification>& f) { f.AddBase<VideoOfferPopup>(); }

void ArrestNotification::Show() { ShowThrottled(kInterval); }

void ArrestNotification::SendReward() {
    if (LawEnforcer* law = LawEnforcer::Instance()) law->SetArrestGauge(kBribeGauge);
    // Saved with the profile's next save.
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->AddMoney(kBribeMoney, CurrencyCause::Bribe);
}
