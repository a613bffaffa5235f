/*
 * Sells health in small portions. Each call of Active is one portion: it checks the money and the
 * player's health, then either heals and charges or stops the sound and effect. Deactivate stops
 * them too, and a subscription to the profile's settings keeps the sound's mute state current
 * between OnStart and OnDestroy.
 */
#include "game/world_events/HealPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/core/Transform.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"

OC_REGISTER_COMPONENT(HealPoint)

void HealPoint::DeclareFields(oc::Fields<HealPoint>& f) {
    f.AddBase<EventPointBase>();
    f.Add("healAmount", &HealPoint::healAmount);
    f.Add("cost", &HealPoint::cost);
    f.Add("healEffect", &HealPoint::healEffect);
}

void HealPoint::OnStart() {
    audioSource = GetComponent<oc::AudioSource>();
    if (ExtraDataManager* profile = ExtraDataManager::Instance())
        profile->NewPrefValue.Subscribe(this, &HealPoint::OnPrefChanged);
}

void HealPoint::OnDestroy() {
    // The profile may already be gone during teardown, so its existence is checked before it is
    // fetched.
    if (oc::TemplateSingleton<ExtraDataManager>::HaveInstance())
        ExtraDataManager::Instance()->NewPrefValue.Unsubscribe(this, &HealPoint::OnPrefChanged);
}

void HealPoint::OnPrefChanged(const std::string& name, int value) {
    // A value of 0 mutes and any other unmutes; changes to other settings are ignored.
    if (name == "SFX" && audioSource) audioSource->mute = value == 0;
}

void HealPoint::Active() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    // A dead player is not healed (or charged): raising its health would revive it behind the
    // death screen's back, with the revive window still open.
    if (!profile || !player || profile->Money() < cost || player->CurrentHealth() <= 0 ||
        player->CurrentHealth() >= player->MaxHealth()) {
        // Money equal to the cost is enough: with a cost of 10, a player holding 10 is served and
        // one holding 9 ends up here.
        StopHealing();
        return;
    }
    // Started only when silent, so that repeated triggers don't restart the sound each time.
    if (audioSource && !audioSource->isPlaying()) audioSource->Play();
    if (healEffect) {
        healEffect->transform().SetPosition(player->PlayerObject().transform().position());
        healEffect->SetActive(true);
    }
    player->AddHealth(static_cast<float>(healAmount));
    // The price is flat: a player missing 2 health pays the same as one missing 50.
    profile->AddMoney(-cost, CurrencyCause::Heal);
}

void HealPoint::Deactivate() {
    StopHealing();
    EventPointBase::Deactivate();
}

void HealPoint::StopHealing() {
    if (audioSource) audioSource->Stop();
    if (healEffect) healEffect->SetActive(false);
}
