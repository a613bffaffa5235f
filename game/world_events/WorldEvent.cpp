/*
 * Finds the stage player and turns its place into a flat heading for events, reading the stage
 * afresh on each call.
 */
#include "game/world_events/WorldEvent.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/ExtraStageManager.h"

bool WorldEvent::PlayerPosition(oc::Vec3& out) {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    if (!stage) return false;
    IStagePlayer* player = stage->player.get();
    if (!player) return false;
    out = player->PlayerObject().transform().position();
    return true;
}

oc::Vec3 WorldEvent::DirectionToPlayer(const oc::Vec3& from) {
    oc::Vec3 p;
    if (!PlayerPosition(p)) return oc::kForward;
    oc::Vec3 d(p.x - from.x, 0, p.z - from.z);
    const float len = glm::length(d);
    // Within 0.1 mm the division would give a meaningless heading or NaN, so +Z stands in.
    return len > 1e-4f ? d / len : oc::kForward;
}

double WorldEvent::Now() const { return engine().time().time(); }
