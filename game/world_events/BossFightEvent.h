#pragma once
// Drops a boss next to the player: it looks for a free spot 35 m above the ground near the
// player and, when one is found, takes the camera for a short cut-scene (the scripted camera
// swings to the spot, the boss comes out of a portal, the camera swings back) while the player
// is frozen and cannot be hurt. After that the boss is an ordinary AI character: the event
// only keeps score — a marker over each living boss, the fight music while one lives, and the
// reward when one dies. Ending the event never removes a boss; picking it again while a boss
// lives adds another.
//
// The cut-scene runs on game time (a paused stage stretches it). It borrows the stage's
// scripted camera (ExtraStageManager::simpleCam, moved by tweens), switches off the
// third-person camera, the scripted camera's controller and the vehicle camera, and gives back
// each controller's enabled state afterwards (the vehicle camera only when neither of the
// other two was on).

#include <algorithm>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "game/world_events/WorldEvent.h"

namespace oc {
class AudioClip;
class ControllerInput;
class ThirdPersonCamera;
class VehicleCamera;
}  // namespace oc
class BossFight;
class CameraController;
class IStagePlayer;
class PlayerMovement;
class ParticleElement;

class BossFightEvent : public WorldEvent {
    OC_COMPONENT(BossFightEvent)
public:
    static constexpr int kSpawnTries = 10;
    static constexpr float kAheadDistance = 6;   // metres from the player toward the event point
    static constexpr float kScatter = 9;         // metres, radius of the random offset
    static constexpr float kSpawnHeight = 35;    // metres above the player
    static constexpr float kClearRadius = 5;     // metres kept free of obstacles
    static constexpr float kShotDistance = 20;   // metres short of the spot the camera stops
    static constexpr double kSwingSeconds = 0.5; // game seconds of each camera swing

    oc::Ref<oc::Object> bossPf;              // the boss template; unset: the quests' "Boss" kind
    oc::Ref<ParticleElement> portalFx;       // pooled effect at the spawn point
    oc::Ref<oc::Object> camArchon;           // cut-scene camera anchor, under the event's parent when idle
    oc::Ref<oc::Object> markerPf;            // target marker put over each boss (may be unset)
    oc::AudioClip* fightMusic = nullptr;     // played while a boss lives (may be unset)
    int moneyReward = 0;                     // paid when a boss dies
    int gemReward = 0;
    std::string defeatAnnouncement;          // shown on the HUD when a boss dies (empty: none)

    static void DeclareFields(oc::Fields<BossFightEvent>& f);

    // Looks for a free spot near the player (position only gives the direction) and starts the
    // cut-scene there; with every try blocked, or no player, nothing happens.
    std::size_t LongestAnnouncement() const override {
        return std::max(announcement.size(), defeatAnnouncement.size());
    }
    void Activate(const oc::Vec3& position) override;
    // Does nothing: the bosses live on by themselves.
    void Deactivate() override {}
    // Creates the boss at a world point with no rotation, a portal there and the boss's marker.
    oc::Object* SpawnBoss(const oc::Vec3& spawnPos);

    bool cutSceneRunning() const { return cutScene_; }
    int liveBosses() const { return liveBosses_; }

    // Reported by each boss's BossFight: died (pays) or left the scene alive (no pay).
    void OnBossDefeated(BossFight& fight);
    void OnBossGone(BossFight& fight);

    // A cut-scene cut short (the event switched off or gone) still gives everything back.
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What the cut-scene borrowed, to give back.
    struct Held {
        oc::Ref<IStagePlayer> player;
        oc::Ref<oc::Object> playerObject;
        oc::Ref<oc::ControllerInput> input;
        oc::Ref<PlayerMovement> movement;  // held still for the shot
        oc::Ref<oc::ThirdPersonCamera> thirdPerson;
        oc::Ref<oc::Object> scriptedObject;
        oc::Ref<CameraController> scripted;
        oc::Ref<oc::VehicleCamera> vehicle;
        bool thirdPersonWasOn = false;
        bool scriptedWasOn = false;
        oc::Vec3 scriptedEuler{0, 0, 0};  // the scripted camera's rotation before, degrees
    };

    oc::Routine FocusCamera(oc::Vec3 spawnPos);
    void Restore();
    void EndFight();
    void ResetFightMusic();

    Held held_;

    bool cutScene_ = false;
    int liveBosses_ = 0;
};
