/*
 * Places a marker on its target and keeps its minimap icon and distance text current. SetUp makes
 * the marker a child of the target, so it is carried along without further work; OnLateUpdate then
 * undoes the inherited rotation each frame and calls Refresh when its countdown runs out.
 */
#include "game/quests/QuestIndicator.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/overlays/MiniMapCtrl.h"

OC_REGISTER_COMPONENT(QuestIndicator)

void QuestIndicator::DeclareFields(oc::Fields<QuestIndicator>& f) {
    f.Add("UpdateFrequency", &QuestIndicator::UpdateFrequency);
    f.Add("miniMapIcon", &QuestIndicator::miniMapIcon);
    f.Add("indicator", &QuestIndicator::indicator);
    f.Add("icon", &QuestIndicator::icon);
    f.Add("worldIcon", &QuestIndicator::worldIcon);
    f.Add("distanceDisplay", &QuestIndicator::distanceDisplay);
}

void QuestIndicator::SetUp(oc::Object& target) {
    oc::Transform& t = transform();
    t.SetPosition(target.transform().position());
    t.SetRotation(target.transform().rotation());
    t.SetParent(&target.transform(), true);
    const oc::Collider* collider = target.GetComponent<oc::Collider>();
    // Without a collider there is no height to measure, so the in-world marker keeps its authored
    // place.
    if (!collider || !indicator) return;
    const float h = collider->bounds().size().y;
    oc::Transform& marker = indicator->transform();
    oc::Vec3 p = marker.position();
    // Taking off the local height first replaces the authored offset instead of adding to it. A
    // collider 1.8 m high gives 1.8 + 1 = 2.8 m, one of 6 m gives 6 + 1.5 = 7.5 m.
    p.y = p.y - marker.localPosition().y + h + std::max(0.25f * h, 1.0f);
    marker.SetPosition(p);
}

void QuestIndicator::SetIcon(oc::Sprite* sprite, float multiplier) {
    if (icon) icon->sprite = sprite;
    // Multiplies the current scale, so calls add up: two with 1.5 leave the icon at 2.25 times its
    // size.
    if (miniMapIcon) miniMapIcon->transform().SetLocalScale(miniMapIcon->transform().localScale() * multiplier);
    if (worldIcon) worldIcon->sprite = sprite;
}

void QuestIndicator::OnLateUpdate() {
    transform().SetRotation(oc::Quat(1, 0, 0, 0));
    if (UpdateCD <= 0) {
        Refresh();
        UpdateCD = UpdateFrequency;
    }
    UpdateCD -= static_cast<float>(engine().time().deltaTime());
}

void QuestIndicator::Refresh() {
    const oc::Vec3 here = transform().position();
    MiniMapCtrl* map = MiniMapCtrl::Instance();
    if (miniMapIcon && map && map->minimapCam) {
        const oc::Vec3 cam = map->minimapCam->transform().position();
        oc::Vec3 v = here - cam;
        // Only the horizontal distance counts; the camera's height would otherwise push near
        // targets off the map.
        v.y = 0;
        const float r = map->CurrentSize() - kEdgeMargin;
        oc::Transform& iconT = miniMapIcon->transform();
        // With a view size of 50 the limit is 45, so a target 60 m east is pinned 45 m east of the
        // camera.
        if (glm::length(v) > r) {
            // Pinned at the icon's own height: a top-down view sees it there all the same, and
            // it stays in front of the minimap camera's near plane.
            const oc::Vec3 edge = cam + glm::normalize(v) * r;
            iconT.SetPosition({edge.x, iconT.position().y, edge.z});
        } else {
            // Back over the target: as a child, the icon would otherwise keep the offset left from
            // being pinned.
            iconT.SetLocalPosition({0, iconT.localPosition().y, 0});
        }
    }
    if (distanceDisplay && ExtraStageManager::HaveInstance())
        if (IStagePlayer* player = ExtraStageManager::Instance()->player.get()) {
            const float d = glm::length(player->PlayerObject().transform().position() - here);
            distanceDisplay->SetText(std::to_string(static_cast<long>(std::lround(d))) + "m");
        }
}
