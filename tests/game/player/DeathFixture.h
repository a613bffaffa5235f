/*
 * Brings up the services and ads, loads the city and collects the objects the death tests look at.
 * StartCity has to run before the other helpers, because the pointers they go through are null
 * until then.
 */
#pragma once
// The first city with its player and HUD, on services whose ads answer fast and play for two
// real seconds, with the ad manager up, police for the arrest gauge and a heal notification
// to watch. Frames are 1/30 s.

#include <string>

#include "../services/AdsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ExtraDataManager.h"
#include "game/player/DeadUI.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/population/LawEnforcer.h"
#include "platform/character/CharacterController.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"

class DeathFixture : public adstest::AdsFixture {
protected:
    // The adjust function goes to Start, so a test can change the service settings before anything
    // is running.
    void StartCity(const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        Start(adjust);
        StartAds();
        engine->scenes().LoadScene("City");
        // Gives the scene some frames to come up before the stage, player and death window are
        // looked up.
        Frames(20);
        stage = ExtraStageManager::Instance();
        ASSERT_NE(stage, nullptr);
        player = dynamic_cast<ExtraPlayerControl*>(stage->player.get());
        ASSERT_NE(player, nullptr);
        deadUI = engine->world().FindObjectOfType<DeadUI>();
        ASSERT_NE(deadUI, nullptr);
        police = engine->world().CreateObject("Police")->AddComponent<LawEnforcer>();
        police->SetArrestGauge(120);
        heal = engine->world().CreateObject("HealNotification");
        // Starts hidden, so a test that finds it active knows the game showed it.
        heal->SetActive(false);
        ASSERT_NE(AdsUIControl::Instance(), nullptr);
        AdsUIControl::Instance()->healNotificationUI = heal;
    }
    oc::HealthComponent& health() { return *player->characterController->health; }
    // The fraction is turned into an absolute health value, so 0.25 of a maximum of 200 sets 50.
    void SetHealthFraction(float f) { health().ChangeHealth(f * health().maxHealth); }
    // Goes through TakeDamage, as a real hit does, with defence ignored and damage meant to exceed
    // any health left.
    void Kill() {
        oc::DamageRecord d;
        d.damageValue = 100000;
        d.ignoreDefence = true;
        player->characterController->TakeDamage(d);
    }
    bool WindowShows() { return deadUI->reviveWindow->activeInHierarchy(); }
    bool CancelShows() { return deadUI->cancelBtn->object().activeInHierarchy(); }

    ExtraPlayerControl* player = nullptr;
    DeadUI* deadUI = nullptr;
    LawEnforcer* police = nullptr;
    oc::Object* heal = nullptr;
};
