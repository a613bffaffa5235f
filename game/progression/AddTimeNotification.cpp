/*
 * Hands the quest manager a callback that shows the offer, then pays out once the video has been
 * watched.
 */
#include "game/progression/AddTimeNotification.h"

#include "game/core/ExtraDataManager.h"
#include "game/quests/QuestManager.h"

OC_REGISTER_COMPONENT(AddTimeNotification)

void AddTimeNotification::DeclareFields(oc::Fields<AddTimeNotification>& f) { f.AddBase<VideoOfferPopup>(); }

void AddTimeNotification::OnCreate() {
    VideoOfferPopup::OnCreate();
    if (QuestManager* quests = QuestManager::Instance())
        quests->showAddTimeOffer = [self = oc::Ref<AddTimeNotification>(this)] {
            // The quest manager may keep the callback longer than this popup lives, hence the
            // handle.
            if (self) self->Show();
        };
}

void AddTimeNotification::Show() { ShowThrottled(kInterval); }

// Without a quest manager the gems are still granted and saved.
void AddTimeNotification::OnPaid() {
    if (QuestManager::HaveInstance()) QuestManager::Instance()->ResetTime();
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->AddGem(kGems, CurrencyCause::Video);
        profile->SaveGame();
    }
}
