/*
 * Stages the arrival of a boss and keeps count of those still alive. Activate picks a spot and
 * starts the FocusCamera routine, which records in held_ what it borrows, swings the camera out,
 * calls SpawnBoss and swings back. Restore undoes the borrowing, whether the routine ends normally
 * or the event is disabled or destroyed halfway. Each boss later reports through OnBossDefeated or
 * OnBossGone, and both lower liveBosses_, which decides when the fight music ends.
 */
#include "game/world_events/BossFightEvent.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/core/UIControl.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerMovement.h"
#include "game/population/AIContoller.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"
#include "game/world_events/BossFight.h"
#include "game/world_events/WorldEventAnnouncer.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/VehicleCamera.h"

OC_REGISTER_COMPONENT(BossFightEvent)

void BossFightEvent::DeclareFields(oc::Fields<BossFightEvent>& f) {
    f.AddBase<WorldEvent>();
    f.Add("bossPf", &BossFightEvent::bossPf);
    f.Add("portalFx", &BossFightEvent::portalFx);
    f.Add("camArchon", &BossFightEvent::camArchon);
    f.Add("markerPf", &BossFightEvent::markerPf);
    f.Add("fightMusic", &BossFightEvent::fightMusic);
    f.Add("moneyReward", &BossFightEvent::moneyReward);
    f.Add("gemReward", &BossFightEvent::gemReward);
    f.Add("defeatAnnouncement", &BossFightEvent::defeatAnnouncement);
}

void BossFightEvent::Activate(const oc::Vec3& position) {
    // A second drop while the camera is away would remember the borrowed state as the
    // player's own and never give it back.
    if (cutScene_) return;
    oc::Vec3 player;
    if (!PlayerPosition(player)) return;
    oc::Vec3 d(position.x - player.x, 0, position.z - player.z);
    const float len = glm::length(d);
    // An event point straight above or below the player leaves no horizontal direction; the fixed
    // forward avoids dividing by zero.
    d = len > 1e-4f ? d / len : oc::kForward;

    oc::Engine& e = engine();
    const QuestManager* quests = QuestManager::HaveInstance() ? QuestManager::Instance() : nullptr;
    // Without a quest manager the mask is 0, the sphere check is skipped and the first candidate
    // is accepted.
    const std::uint32_t obstacles = quests ? e.layers().GetMask(quests->obstacleLayer) : 0;
    for (int i = 0; i < kSpawnTries; ++i) {
        const oc::Vec2 disc = e.random().InsideUnitCircle() * kScatter;
        // The spot centres 6 m from the player toward the event point and scatters by up to 9 m,
        // so it can lie as far as 15 m ahead or 3 m behind.
        const oc::Vec3 candidate = player + d * kAheadDistance + oc::Vec3(disc.x, kSpawnHeight, disc.y);
        if (obstacles &&
            oc::Physics::Instance().CheckSphere(candidate, kClearRadius, obstacles, oc::QueryTriggerInteraction::Ignore))
            continue;
        object().SetActive(true);
        // Raised before the routine starts, because FocusCamera lowers it again when it finds no
        // player; raising it afterwards could undo that and block later drops.
        cutScene_ = true;
        StartRoutine(FocusCamera(candidate), "FocusCamera");
        return;
    }
    oc::Log::Info("boss event: no free spot near the player, no boss this time");
}

oc::Object* BossFightEvent::SpawnBoss(const oc::Vec3& spawnPos) {
    oc::Object* templ = bossPf.get();
    // The event's own template wins; the quests' random boss is only a fallback.
    if (!templ && QuestManager::HaveInstance()) templ = QuestManager::Instance()->GetRandomMob(MobType::Boss);
    if (!templ) {
        oc::Log::Info("boss event \"{}\": no boss template set and no \"Boss\" kind in the quests; no boss", object().name());
        return nullptr;
    }
    oc::World& world = engine().world();
    oc::Object* boss = world.Instantiate(*templ, spawnPos, oc::Quat(1, 0, 0, 0));
    if (portalFx)
        if (SimpleParticleManager* pool = SimpleParticleManager::Instance())
            pool->Get(*portalFx)->transform().SetPosition(spawnPos);
    QuestIndicator* marker = nullptr;
    if (markerPf)
        if ((marker = world.Instantiate(*markerPf)->GetComponent<QuestIndicator>())) marker->SetUp(*boss);
    // The marker may be null here, when no template is set or it has no QuestIndicator; BossFight
    // checks it before use.
    boss->AddComponent<BossFight>()->Begin(*this, marker);
    // The count rises even when no music is set. Only the step from 0 to 1 starts the music, so a
    // second boss joining the fight doesn't start it again.
    if (++liveBosses_ == 1 && fightMusic)
        if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->ChangeMusic(fightMusic);
    return boss;
}

// The position is taken by value because the routine outlives the loop variable in Activate that
// it came from. Each swing lasts kSwingSeconds, 0.5 s, to fit the half-second wait that follows
// it; change one and the boss appears, or control returns, before or after the camera has arrived.
oc::Routine BossFightEvent::FocusCamera(oc::Vec3 spawnPos) {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* stagePlayer = stage ? stage->player.get() : nullptr;
    if (!stagePlayer) {
        // Nothing is borrowed yet, so lowering the flag is enough and Restore isn't needed.
        cutScene_ = false;
        co_return;
    }
    // 1. Freeze: only the tweens below move the view.
    held_.player = stage->player;
    oc::Object& playerObject = stagePlayer->PlayerObject();
    held_.playerObject = &playerObject;
    held_.input = playerObject.GetComponentInChildren<oc::ControllerInput>(true);
    AIContoller* population = AIContoller::manager();
    oc::ThirdPersonCamera* tp = held_.input ? held_.input->camera() : nullptr;
    if (!tp && population) tp = population->playerCamera.get();
    held_.thirdPerson = tp;
    held_.scriptedObject = stage->simpleCam;
    held_.scripted = stage->simpleCam ? stage->simpleCam->GetComponent<CameraController>() : nullptr;
    held_.vehicle = population ? population->vehicleCamera.get() : nullptr;
    // Both enabled states must be read before the controllers are switched off below; read later,
    // they would be false and Restore would leave the cameras off.
    held_.thirdPersonWasOn = tp && tp->enabled();
    held_.scriptedWasOn = held_.scripted && held_.scripted->enabled();
    oc::Transform* cam = held_.scriptedObject ? &held_.scriptedObject->transform() : nullptr;
    // With no scripted camera the view stays as it is, but the player is still held and the boss
    // still arrives.
    if (cam) {
        if (tp) tp->SetEnabled(false);
        if (held_.scripted) held_.scripted->SetEnabled(false);
        if (held_.vehicle) held_.vehicle->SetEnabled(false);
    }
    held_.movement = &PlayerMovement::On(playerObject);
    held_.movement->Hold();
    stage->player->HoldImmortal(IStagePlayer::ImmortalHold::CutScene, true);

    // 2. Aim: the anchor rides on the player where the camera stands, looking at the spot.
    if (!camArchon) camArchon = engine().world().CreateObject("CamArchon", transform().parent());
    if (cam) {
        oc::Transform& archon = camArchon->transform();
        archon.SetParent(&playerObject.transform(), true);
        const oc::Vec3 from = cam->position();
        const oc::Vec3 look = spawnPos - from;
        archon.SetPositionAndRotation(from, glm::length(look) > 1e-4f ? oc::LookRotation(look) : cam->rotation());
        held_.scriptedEuler = cam->eulerAngles();
        // The camera stops on the line from its present place to the spot, 20 m short of it. From
        // 50 m away it travels 30 m; from 15 m away it backs off by 5 m.
        oc::Tweens::Move(*cam, spawnPos - archon.forward() * kShotDistance, kSwingSeconds);
        oc::Tweens::Rotate(*cam, archon.rotation(), kSwingSeconds);
    }
    // 3.
    co_await stage->waitHalfSecond;
    // 4.
    SpawnBoss(spawnPos);
    co_await stage->waitOneSecond;
    // 5. Back to where the camera stood, which has followed the player.
    if (held_.scriptedObject && camArchon) {
        oc::Transform& back = held_.scriptedObject->transform();
        oc::Tweens::Move(back, camArchon->transform().position(), kSwingSeconds);
        // The anchor supplies only the position, since it was turned toward the spot; the rotation
        // comes from the angles saved before the first swing.
        oc::Tweens::Rotate(back, oc::EulerToQuat(held_.scriptedEuler), kSwingSeconds);
    }
    co_await stage->waitHalfSecond;
    // 6.
    Restore();
}

// Can be called repeatedly: the flag makes each call after the first do nothing until another
// cut-scene starts. That matters because the routine's end, OnDisable and OnDestroy all lead here.
void BossFightEvent::Restore() {
    if (!cutScene_) return;
    cutScene_ = false;
    // Takes the anchor off the player, so it doesn't stay tied to that object between cut-scenes.
    if (camArchon) camArchon->transform().SetParent(transform().parent(), true);
    if (held_.scriptedObject) {
        if (held_.thirdPerson) held_.thirdPerson->SetEnabled(held_.thirdPersonWasOn);
        if (held_.scripted) held_.scripted->SetEnabled(held_.scriptedWasOn);
        // The vehicle camera's earlier state isn't saved but inferred: if neither of the other two
        // was on, it is taken to have been the one in use.
        if (held_.vehicle && !held_.thirdPersonWasOn && !held_.scriptedWasOn) held_.vehicle->SetEnabled(true);
    }
    if (held_.movement) held_.movement->Unhold();
    if (held_.player) held_.player->HoldImmortal(IStagePlayer::ImmortalHold::CutScene, false);
    // Clears the references and saved flags, so the next cut-scene starts from an empty record.
    held_ = {};
}

// Pays for each boss that dies, not once per event. The profile is saved after both currencies are
// added, and not touched when both rewards are 0. EndFight runs whether or not a profile or an
// announcer exists.
void BossFightEvent::OnBossDefeated(BossFight&) {
    if (moneyReward != 0 || gemReward != 0)
        if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
            profile->AddMoney(moneyReward, CurrencyCause::BossReward);
            profile->AddGem(gemReward, CurrencyCause::BossReward);
            profile->SaveGame();
        }
    if (!defeatAnnouncement.empty())
        if (ExtraStageManager* stage = ExtraStageManager::Instance(); stage && stage->UIControl)
            if (WorldEventAnnouncer* announcer = stage->UIControl->worldEventAnnouncer.get())
                announcer->Announce(defeatAnnouncement);
    EndFight();
}

void BossFightEvent::OnBossGone(BossFight&) { EndFight(); }

// With two bosses alive, the first loss takes the count from 2 to 1 and the music plays on; the
// second takes it to 0 and ends it. The guard keeps the count from going negative if a boss
// reports after OnDestroy has zeroed it.
void BossFightEvent::EndFight() {
    if (liveBosses_ > 0) --liveBosses_;
    if (liveBosses_ == 0) ResetFightMusic();
}

void BossFightEvent::ResetFightMusic() {
    if (!fightMusic || !GlobalAudioManager::HaveInstance()) return;
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    // Someone else may have changed the music since; theirs stays.
    if (audio && audio->music && audio->music->clip == fightMusic) audio->ResetMusic();
}

void BossFightEvent::OnDisable() { Restore(); }

void BossFightEvent::OnDestroy() {
    Restore();
    // Leaving the scene mid-fight: the music outlives the stage.
    if (liveBosses_ > 0) ResetFightMusic();
    // Zeroed only after the test above, which needs the old count to know whether a fight was
    // still on.
    liveBosses_ = 0;
}
