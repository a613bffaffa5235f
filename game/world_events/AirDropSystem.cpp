/*
 * Stages the arrival as a chain of routines. OnStart waits for the end of the frame, then
 * SetUpFlight hangs the player under the plane and picks the path, and StartFlight starts the
 * plane's tween, hands the view to the scripted camera and launches DropRoutine. Drop can be
 * reached from DropRoutine or from the end of the tween, and canDrop makes sure the player is
 * released only once. DropRoutine then carries on through slow motion, glide, mission and tour.
 * The stage, HUD and player are looked up again after waits instead of being held across them.
 */
#include "game/world_events/AirDropSystem.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/UIControl.h"
#include "game/core/ScreenManager.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerParts.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/vehicles/DriveVehicle.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/Inventory.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"

OC_REGISTER_COMPONENT(AirDropSystem)

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

UIControl* Hud() {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    return stage ? stage->UIControl.get() : nullptr;
}

void ShowIngameUI(bool show) {
    if (UIControl* hud = Hud()) hud->ShowIngameUI(show);
}

// Null when there is no stage, no simpleCam or no controller on it; callers then leave out the
// camera steps.
CameraController* ScriptedCamera() {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    return stage && stage->simpleCam ? stage->simpleCam->GetComponent<CameraController>() : nullptr;
}

oc::ThirdPersonCamera* FollowCamera(IStagePlayer* player) {
    return player && player->Parts().input ? player->Parts().input->camera() : nullptr;
}

DriveVehicle* Movement(IStagePlayer* player) {
    return player ? player->PlayerObject().GetComponentInChildren<DriveVehicle>(true) : nullptr;
}

}  // namespace

void AirDropSystem::DeclareFields(oc::Fields<AirDropSystem>& f) {
    f.Add("boxSize", &AirDropSystem::boxSize);
    f.Add("plane", &AirDropSystem::plane);
    f.Add("flightSound", &AirDropSystem::flightSound);
    f.Add("canDrop", &AirDropSystem::canDrop);
    f.Add("camPos", &AirDropSystem::camPos);
    f.Add("lastTarget", &AirDropSystem::lastTarget);
    f.Add("tutorialPanel", &AirDropSystem::tutorialPanel);
    f.Add("endPoint", &AirDropSystem::endPoint);
    f.Add("midAngle", &AirDropSystem::midAngle);
    f.Add("skipFlight", &AirDropSystem::skipFlight);
}

IStagePlayer* AirDropSystem::Player() const {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    return stage ? stage->player.get() : nullptr;
}

void AirDropSystem::OnStart() {
    // Returning here starts no routine, so music, camera, mission, tour and the final clip
    // distance are all left alone.
    if (skipFlight || engine().config().Switch(kSkipAllFlights)) {
        if (plane) plane->SetActive(false);
        return;
    }
    // Replaces whatever value the field was given; PathStart needs it to match boxSize.
    midAngle = std::atan2(boxSize.y, boxSize.x) * kRadToDeg;
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->ChangeMusic(flightSound);
    StartRoutine(SetUpAtEndOfFrame());
}

oc::Routine AirDropSystem::SetUpAtEndOfFrame() {
    co_await oc::EndOfFrame();
    // The order matters: SetUpFlight sets endPoint and the plane's starting place, which the tween
    // in StartFlight uses.
    SetUpFlight();
    StartFlight();
}

oc::Vec3 AirDropSystem::PathStart(int a, int b, float u) {
    switch (b) {
        case 0: endPoint = oc::Vec3(0, 0, 0); break;
        case 1: endPoint = oc::Vec3(0, 0, boxSize.y); break;
        case 2: endPoint = oc::Vec3(boxSize.x, 0, boxSize.y); break;
        default: endPoint = oc::Vec3(boxSize.x, 0, 0); break;
    }
    // Each corner turns the heading by another 90 degrees, so the ray from it points into the area
    // for every b.
    const float theta = static_cast<float>(a + 90 * b) * kDegToRad;
    const oc::Vec3 dir(std::sin(theta), 0, std::cos(theta));
    // m: the angle of the corner's diagonal from the corner's own side. A ray past it meets
    // the other edge; counting that as 0 or 1 (rather than a / m sections) keeps long, narrow
    // areas right, where a can exceed twice m.
    const float m = (b % 2 == 1) ? midAngle : 90 - midAngle;
    const bool pastDiagonal = m < static_cast<float>(a);
    // Picks the side length that the ray's run is measured along. For a 200 by 200 area with a =
    // 30, b = 0 and u = 0.5, m is 45, so the ray is not past the diagonal: side is 200, the full
    // length 200 / cos 30 = 231, and the start lies about 115 m out, near (58, 0, 100).
    const float side = ((b % 2 + (pastDiagonal ? 1 : 0)) % 2 == 1) ? boxSize.x : boxSize.y;
    const float cosine = std::cos((pastDiagonal ? 90.0f - static_cast<float>(a) : static_cast<float>(a)) * kDegToRad);
    return endPoint + dir * (side / cosine) * u;
}

void AirDropSystem::SetUpFlight() {
    ShowIngameUI(false);
    // Without a plane the player is neither frozen nor moved and no path is chosen, but
    // StartFlight still runs the drop sequence.
    if (!plane) return;
    plane->SetActive(true);
    if (IStagePlayer* player = Player()) {
        if (player->Parts().weapons) player->Parts().weapons->ForceHideWeapons();
        if (DriveVehicle* movement = Movement(player)) movement->ComponentsStatus(false, MovementMode::Frozen);
        oc::Transform& body = player->PlayerObject().transform();
        body.SetParent(&plane->transform(), false);
        body.SetLocalPosition(oc::Vec3(0, -kHangDepth, 0));
        body.SetLocalRotation(oc::Quat(1, 0, 0, 0));
    }
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->ChangeMusic(flightSound);

    oc::Random& random = engine().random();
    const int a = random.Range(30, 61);
    const int b = random.Range(0, 4);
    // Staying at 0.1 or above keeps the start away from the corner, so endPoint - start has a
    // length and gives LookRotation a direction.
    const float u = random.Range(0.1f, 0.9f);
    const oc::Vec3 start = PathStart(a, b, u);
    oc::Transform& p = plane->transform();
    // The path is in this object's local space, so the plane has to be its child before the local
    // position is set.
    if (p.parent() != &transform()) p.SetParent(&transform(), false);
    p.SetLocalPosition(start);
    p.SetLocalRotation(oc::LookRotation(endPoint - start));
}

void AirDropSystem::StartFlight() {
    if (plane)
        oc::Tweens::LocalMove(plane->transform(), endPoint, kFlightSeconds)
            .SetEase(oc::Ease::Linear)
            .OnComplete([this] { Drop(); });
    canDrop = true;
    IStagePlayer* player = Player();
    if (oc::ThirdPersonCamera* follow = FollowCamera(player)) follow->SetEnabled(false);
    if (CameraController* cam = ScriptedCamera()) {
        // Saved before camPos takes its place; DropRoutine gives it back once the slow motion is
        // over.
        lastTarget = cam->target;
        if (camPos) {
            cam->target = camPos;
            cam->transform().SetPositionAndRotation(camPos->transform().position(), camPos->transform().rotation());
        }
        cam->SetLockRotation(true);
        cam->SetEnabled(true);
    }
    StartRoutine(DropRoutine());
}

void AirDropSystem::OnDestroy() {
    // The flight's end calls back into this component.
    if (plane) oc::Tweens::Kill(*plane);
}

void AirDropSystem::Drop() {
    if (plane) {
        // A flight tween still running would go on pulling the plane towards endPoint and call
        // Drop again when it finished.
        oc::Tweens::Kill(*plane);
        // The tween dies with the plane, so the plain pointer cannot outlive it.
        oc::Object* p = plane.get();
        oc::Transform& t = p->transform();
        oc::Tweens::Move(t, t.position() + t.forward() * kFlyAwayDistance, kFlyAwaySeconds)
            .SetEase(oc::Ease::Linear)
            .OnComplete([p] { p->SetActive(false); });
    }
    // If a pop-up outlasts the flight, the tween's end drops the player first and DropRoutine's
    // later call stops here.
    if (!canDrop) return;
    ShowIngameUI(true);
    IStagePlayer* player = Player();
    if (oc::ThirdPersonCamera* follow = FollowCamera(player)) follow->ResetTarget();
    canDrop = false;
    if (player) {
        if (DriveVehicle* movement = Movement(player)) movement->ComponentsStatus(true, MovementMode::Frozen);
        // The hanging place is set again while the plane is still the parent; unparenting then
        // keeps that world position as the start of the fall.
        player->PlayerObject().transform().SetLocalPosition(oc::Vec3(0, -kHangDepth, 0));
        player->PlayerObject().transform().SetParent(nullptr, true);
    }
    StartRoutine(ResetMusicLater());
}

oc::Routine AirDropSystem::ResetMusicLater() {
    co_await oc::WaitSeconds(0.5);
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->ResetMusic();
}

oc::Routine AirDropSystem::DropRoutine() {
    // Checks again every 0.01 s while an exclusive screen is up; a missing HUD ends the wait.
    co_await oc::WaitSeconds(0.01);
    while (Hud() && Hud()->IsExclusiveUIShowing()) co_await oc::WaitSeconds(0.01);

    Drop();
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->pause().SetPlaySpeed(kDropTimeScale);
    IStagePlayer* player = Player();
    if (oc::ThirdPersonCamera* follow = FollowCamera(player)) follow->SetEnabled(false);
    // Drop has just shown the HUD, so it must be hidden after that call; it returns once the glide
    // is under way.
    ShowIngameUI(false);
    if (player && player->Parts().input) player->Parts().input->lockCameraInput = true;
    co_await oc::WaitSeconds(0.5);

    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->pause().SetPlaySpeed(1);
    player = Player();
    if (player) {
        oc::Inventory* items = player->Items();
        // The tests run in this order so that neither index 0 is read from an empty list. A
        // negative first slot means no weapon switch.
        if (items && !items->equipAreas.empty() && !items->equipAreas[0].slots.empty() &&
            items->equipAreas[0].slots[0] >= 0)
            player->SwitchNextWeapon();
    }
    CameraController* cam = ScriptedCamera();
    if (cam) cam->target = lastTarget;
    if (player && player->Parts().input) player->Parts().input->lockCameraInput = false;
    if (player) player->StartGlide();
    if (cam) {
        // The lock holds while the camera tilts to 45 degrees over one second, keeping its other
        // two angles, and is lifted when the tween completes.
        cam->SetLockRotation(true);
        const oc::Vec3 e = cam->transform().eulerAngles();
        oc::Tweens::Rotate(cam->transform(), oc::EulerToQuat(oc::Vec3(45, e.y, e.z)), 1)
            .OnComplete([cam] { cam->SetLockRotation(false); });
    }
    co_await oc::WaitSeconds(1.2);

    ShowIngameUI(true);
    // When no free Race quest is found, the arrival goes on without a mission.
    if (QuestManager* quests = QuestManager::Instance())
        if (QuestLine* first = quests->GetFreeQuest(true, QuestType::Race)) quests->StartQuestLine(first);
    co_await oc::WaitSeconds(0.3);

    oc::Prefs& prefs = engine().prefs();
    // Only the key's presence counts, not its value.
    if (prefs.HasKey(kTutorialKey)) {
        co_await oc::WaitSeconds(30);
    } else {
        UIControl* hud = Hud();
        if (tutorialPanel) {
            if (oc::Transform* parent = tutorialPanel->transform().parent()) parent->object().SetActive(true);
            else tutorialPanel->object().SetActive(true);
        }
        // The card pauses play until it is dismissed (it is a screen of its own).
        co_await oc::WaitSeconds(9);

        // Spotlights only on what can be pressed: the jump button (the minimap cannot be). A
        // tap or a few seconds end it.
        hud = Hud();
        if (oc::Button* button = hud ? hud->playerView().jumpButton.get() : nullptr)
            ScreenManager::Instance()->Spotlight("ArrivalTour", *button, 5, true, true, false);
        co_await oc::WaitSeconds(10);
        // Written only after the tour's waits, so a stage left earlier shows the tour again next
        // time.
        prefs.SetInt(kTutorialKey, 1);
        co_await oc::WaitSeconds(30);
    }

    // Reached on both paths: the waits after the drop add up to 32 s when the tour was already
    // seen (0.5 + 1.2 + 0.3 + 30) and to 51 s with it (19 more).
    if (oc::Camera* main = oc::Camera::mainOf(engine())) main->farClipPlane = kFarClip;
}
