/*
 * Turns the two ends of a route, the guide and the player, into line points late in the frame.
 * OnLateUpdate runs a countdown; when it expires, Recalculate refreshes the path, and in between
 * the first and last points are overwritten with the live positions. The two methods share
 * havePath and skipUpdateCount, which decide when the end heights are sampled again. OnCreate has
 * to run first, because it saves the line widths that the later scaling starts from.
 */
#include "game/quests/MMapGuide.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/effects/LineRenderer.h"
#include "engine/navigation/Navigation.h"
#include "game/core/ExtraStageManager.h"
#include "game/overlays/MiniMapCtrl.h"
#include "game/quests/QuestManager.h"

OC_REGISTER_COMPONENT(MMapGuide)

void MMapGuide::DeclareFields(oc::Fields<MMapGuide>& f) {
    f.Add("miniMapGuide", &MMapGuide::miniMapGuide);
    f.Add("groundGuide", &MMapGuide::groundGuide);
    f.Add("updateFrequency", &MMapGuide::updateFrequency);
    f.Add("forceRecalculateAt", &MMapGuide::forceRecalculateAt);
    f.Add("sampleDis", &MMapGuide::sampleDis);
}

namespace {

// Gives the line the room's buffer (with the line's points) unless it has room enough already.
void TakeRoom(std::vector<oc::Vec3>& line, std::vector<oc::Vec3>& room) {
    // The points are copied before the swap, so the line keeps its content while it takes over the
    // larger storage; its old, smaller buffer ends up in room.
    if (line.capacity() >= oc::NavMeshPath::kReservedCorners) return;
    room.assign(line.begin(), line.end());
    line.swap(room);
}

}  // namespace

// The path is found again every few frames: its buffers are made with the guide.
MMapGuide::MMapGuide() {
    oc::NavMeshPath::Reserve(path, oc::NavMeshPath::kReservedCorners);
    oc::NavMeshPath::Reserve(miniMapRoom_, oc::NavMeshPath::kReservedCorners);
    oc::NavMeshPath::Reserve(groundRoom_, oc::NavMeshPath::kReservedCorners);
}

void MMapGuide::OnCreate() {
    if (miniMapGuide) {
        // Kept because OnLateUpdate scales from these values; scaling the line's current width
        // instead would compound from frame to frame.
        baseStartWidth_ = miniMapGuide->startWidth;
        baseEndWidth_ = miniMapGuide->endWidth;
    }
    oc::NavMeshPath::Reserve(path, oc::NavMeshPath::kReservedCorners);
    if (miniMapGuide) {
        TakeRoom(miniMapGuide->positions, miniMapRoom_);
        oc::NavMeshPath::Reserve(miniMapGuide->positions, oc::NavMeshPath::kReservedCorners);
    }
    if (groundGuide) {
        TakeRoom(groundGuide->positions, groundRoom_);
        oc::NavMeshPath::Reserve(groundGuide->positions, oc::NavMeshPath::kReservedCorners);
    }
}

namespace {

bool GroundGuideWanted() {
    QuestManager* manager = QuestManager::Instance();
    return manager && manager->showGroundGuide;
}

oc::Object* PlayerObject() {
    if (!ExtraStageManager::HaveInstance()) return nullptr;
    IStagePlayer* player = ExtraStageManager::Instance()->player.get();
    return player ? &player->PlayerObject() : nullptr;
}

}  // namespace

void MMapGuide::OnEnable() {
    if (groundGuide) groundGuide->SetEnabled(GroundGuideWanted());
}

void MMapGuide::Recalculate(oc::Vec3& a, oc::Vec3& c) {
    oc::Navigation& nav = oc::Navigation::Of(engine());
    // While a path is held, the end heights are reused. With forceRecalculateAt at 5, computation
    // 1 samples, 2 to 6 reuse and count up to 5, OnLateUpdate then clears havePath, and
    // computation 7 samples again.
    if (havePath) {
        ++skipUpdateCount;
    } else {
        oc::NavMeshHit hit;
        // On a hit the end snaps to the mesh in x and z too, and the caller sees that through the
        // reference; on a miss x and z stay and the height becomes 0.
        if (nav.SamplePosition({a.x, 0, a.z}, hit, sampleDis, oc::Navigation::kAllAreas)) {
            a = {hit.position.x, 0, hit.position.z};
            validYStart = hit.position.y;
        } else {
            validYStart = 0;
        }
        if (nav.SamplePosition({c.x, 0, c.z}, hit, sampleDis, oc::Navigation::kAllAreas)) {
            c = {hit.position.x, 0, hit.position.z};
            validYEnd = hit.position.y;
        } else {
            validYEnd = 0;
        }
    }
    ++pathQueries;
    // A path needs two corners because its front and back are overwritten separately. On failure
    // the old path is left alone, and the cleared havePath makes the next computation sample the
    // ends again.
    if (nav.CalculatePath({a.x, validYStart, a.z}, {c.x, validYEnd, c.z}, oc::Navigation::kAllAreas, found_) &&
        found_.corners.size() >= 2) {
        oc::NavMeshPath::Reserve(path, found_.corners.size());
        path.assign(found_.corners.begin(), found_.corners.end());
        havePath = true;
    } else {
        havePath = false;
    }
}

void MMapGuide::OnLateUpdate() {
    oc::Object* player = PlayerObject();
    if (!player) return;
    oc::Vec3 a = transform().position();
    oc::Vec3 c = player->transform().position();
    // Heights are dropped here; validYStart and validYEnd supply them when the points are written.
    a.y = c.y = 0;
    if (updateCD <= 0) {
        Recalculate(a, c);
        updateCD = updateFrequency;
    }
    if (skipUpdateCount >= forceRecalculateAt) {
        havePath = false;
        skipUpdateCount = 0;
    }
    updateCD -= static_cast<float>(engine().time().deltaTime());
    MiniMapCtrl* map = MiniMapCtrl::Instance();
    const float widthScale = (map ? map->CurrentScale() : 1.0f) * 5;
    if (miniMapGuide) {
        miniMapGuide->startWidth = baseStartWidth_ * widthScale;
        miniMapGuide->endWidth = baseEndWidth_ * widthScale;
    }
    // Must come before front() and back(), which are undefined on an empty vector.
    if (path.empty()) return;
    path.front() = {a.x, validYStart, a.z};
    path.back() = {c.x, validYEnd, c.z};
    if (miniMapGuide) miniMapGuide->SetPositions(path);
    if (groundGuide && GroundGuideWanted()) groundGuide->SetPositions(path);
}
