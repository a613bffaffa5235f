/*
 * Moves, zooms and turns the minimap camera once per physics step, from how far the player moved
 * since the step before. OnCreate and OnStart find the cameras and the player; without a player or
 * a minimap camera the step does nothing. The view size carries over between steps: it sets this
 * step's lead, then moves toward the size the speed asks for.
 */
#include "game/overlays/MiniMapCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/render/Camera.h"
#include "game/core/ExtraStageManager.h"

OC_REGISTER_COMPONENT(MiniMapCtrl)

void MiniMapCtrl::DeclareFields(oc::Fields<MiniMapCtrl>& f) {
    f.Add("height", &MiniMapCtrl::height);
    f.Add("forwardModifier", &MiniMapCtrl::forwardModifier);
    f.Add("maxHeight", &MiniMapCtrl::maxHeight);
    f.Add("minHeight", &MiniMapCtrl::minHeight);
    f.Add("maxDelta", &MiniMapCtrl::maxDelta);
    f.Add("heightChangeSpeed", &MiniMapCtrl::heightChangeSpeed);
    f.Add("deltaBuffer", &MiniMapCtrl::deltaBuffer);
}

MiniMapCtrl* MiniMapCtrl::Instance() { return oc::SceneSingleton<MiniMapCtrl>::Instance(); }

void MiniMapCtrl::OnCreate() {
    oc::SceneSingleton<MiniMapCtrl>::Register(this);
    mainCam = oc::Camera::mainOf(engine());
    minimapCam = object().GetComponentInChildren<oc::Camera>(true);
}

void MiniMapCtrl::OnStart() {
    if (ExtraStageManager::HaveInstance())
        if (IStagePlayer* player = ExtraStageManager::Instance()->player.get()) target = &player->PlayerObject();
    if (!mainCam) mainCam = oc::Camera::mainOf(engine());
    if (target) {
        // Without this the first step would take the distance from the world origin as movement.
        lastPos = target->transform().position();
        if (minimapCam) minimapCam->transform().SetPosition(lastPos + oc::Vec3(0, height, 0));
    }
}

float MiniMapCtrl::CurrentSize() const { return minimapCam ? minimapCam->orthographicSize : minHeight; }

float MiniMapCtrl::MMapRotation() const { return minimapCam ? minimapCam->transform().eulerAngles().y : 0.0f; }

void MiniMapCtrl::OnPhysicsStep() {
    if (!target || !minimapCam) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    oc::Transform& cam = minimapCam->transform();
    // Follow, leading ahead in the direction of travel.
    const oc::Vec3 p = target->transform().position();
    delta = p - lastPos;
    // Falling or climbing neither leads the view nor zooms it.
    delta.y = 0;
    lastPos = p;
    // With the defaults a view size of 60 leads by (60 - 40) * 0.5 = 10 metres, and the smallest
    // view not at all.
    const float lead = (CurrentSize() - minHeight) * forwardModifier;
    const oc::Vec3 ahead = glm::length(delta) > 1e-6f ? glm::normalize(delta) * lead : oc::Vec3(0);
    const oc::Vec3 goal = p + ahead + oc::Vec3(0, height, 0);
    cam.SetPosition(cam.position() + (goal - cam.position()) * std::min(1.0f, dt * 1.5f));
    // Zoom out with speed.
    if (maxDelta > 0 && dt > 0) {
        // The step time cancels out, leaving maxHeight * (speed + deltaBuffer) / maxDelta: with
        // the defaults 10 m/s gives 120 * 15 / 30 = 60, and 25 m/s already gives 120. The clamp
        // needs minHeight no larger than maxHeight.
        const float want = std::clamp(maxHeight * (glm::length(delta) + deltaBuffer * dt) / (maxDelta * dt), minHeight, maxHeight);
        minimapCam->orthographicSize = oc::MoveTowards(minimapCam->orthographicSize, want, heightChangeSpeed * dt);
    }
    // Straight down, turning with the main camera.
    const float yaw = mainCam ? mainCam->transform().eulerAngles().y : 0.0f;
    cam.SetEulerAngles({90, yaw, 0});
}
