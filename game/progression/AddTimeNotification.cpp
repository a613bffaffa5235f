#include "game/progression/AddTimeNotification.h"

#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(AddTimeNotification)

void AddTimeNotification::DeclareFields(oc::Fields<AddTimeNotification>& f) { f.AddBase<VideoOfferPopup>(); }

void AddTimeNotification::Show() { ShowThrottled(kInterval); }

void AddTimeNotification::OnPaid() {
    if (resetQuestTime) resetQuestTime();
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->SetGem(profile->Gem() + kGems);
        profile->SaveGame();
    }
}
