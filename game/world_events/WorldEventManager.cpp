/*
 * Keeps a game-time timer and starts one routine per pick, which chooses an event, announces it,
 * waits and activates it near the player. OnStart has to come first, as it sets the wait and the
 * first pick time. Picks follow a stored count through the list, then the weighted draw.
 */
#include "game/world_events/WorldEventManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/world_events/WorldEvent.h"
#include "game/world_events/WorldEventAnnouncer.h"

OC_REGISTER_COMPONENT(WorldEventManager)

void WorldEventManager::DeclareFields(oc::Fields<WorldEventManager>& f) {
    f.Add("worldEvents", &WorldEventManager::worldEvents);
    f.Add("range", &WorldEventManager::range);
    f.Add("eventInterval", &WorldEventManager::eventInterval);
    f.Add("eventDelay", &WorldEventManager::eventDelay);
}

void WorldEventManager::OnStart() {
    // Summed now rather than at the first random draw; listedCount() reads the same either way.
    worldEvents.Init();
    ReserveAnnouncerText();
    eventWait = oc::WaitSeconds(eventDelay);
    eventTime = engine().time().time() + DrawInterval();
    if (worldEvents.empty()) oc::Log::Info("WorldEventManager on {}: no world events listed, none will happen", object().name());
}

void WorldEventManager::OnUpdate() {
    const double now = engine().time().time();
    if (eventTime >= now || worldEvents.empty()) return;
    // The delay is added so that the random pause runs from the event's start, not its
    // announcement: with the defaults the next pick comes 65 to 125 s after this one.
    eventTime = now + DrawInterval() + eventDelay;
    StartRoutine(WaitStartEvent());
}

void WorldEventManager::ReserveAnnouncerText() {
    // The banner's label keeps its buffer; sized for the longest announcement now, showing one
    // mid-play does not allocate.
    if (!ExtraStageManager::HaveInstance()) return;
    ExtraStageManager* stage = ExtraStageManager::Instance();
    if (!stage->UIControl || !stage->UIControl->worldEventAnnouncer) return;
    oc::Label* label = stage->UIControl->worldEventAnnouncer->messageDisplay.get();
    if (!label) return;
    std::size_t longest = 0;
    for (const auto& entry : worldEvents.items)
        if (entry.item) longest = std::max(longest, entry.item->LongestAnnouncement());
    label->ReserveText(longest);
}

float WorldEventManager::DrawInterval() const { return engine().random().Range(eventInterval.x, eventInterval.y); }

int WorldEventManager::listedCount() const {
    const int n = static_cast<int>(worldEvents.items.size());
    // Init adds the closing entry, so 5 items then mean 4 events.
    return worldEvents.initialized && n > 0 ? n - 1 : n;
}

WorldEvent* WorldEventManager::PickEvent() {
    oc::Prefs& prefs = engine().prefs();
    const int k = prefs.GetInt(kCyclePref, 0);
    // With 3 events listed, stored counts 0, 1 and 2 take those entries and 3 goes to the weighted
    // draw. The count moves on even when the entry's object is gone, so a missing event cannot
    // hold up the cycle.
    if (k >= 0 && k < listedCount()) {
        prefs.SetInt(kCyclePref, k + 1);
        return worldEvents.items[static_cast<std::size_t>(k)].item.get();
    }
    return worldEvents.GetRandom().get();
}

oc::Vec3 WorldEventManager::PlaceAround(const oc::Vec3& center) const {
    oc::Random& random = engine().random();
    const oc::Vec2 disc = random.InsideUnitCircle();
    // Only the direction of this vector is kept; the distance is drawn separately. With range 40
    // and 80, a disc point (0.5, 0.5) becomes (20, 40), direction (0.45, 0.89), and a drawn 60 m
    // puts the event about (27, 54) from the centre.
    oc::Vec3 direction(disc.x * range.x, 0, disc.y * range.y);
    const float len = glm::length(direction);
    // The disc's centre has no direction; any will do.
    direction = len > 1e-6f ? direction / len : oc::kForward;
    const float distance = random.Range(range.x, range.y);
    return {center.x + direction.x * distance, 0, center.z + direction.z * distance};
}

oc::Routine WorldEventManager::WaitStartEvent() {
    oc::Ref<WorldEvent> picked = PickEvent();
    if (!picked) co_return;  // a listed event that is gone from the scene
    ExtraStageManager* stage = ExtraStageManager::Instance();
    if (stage && stage->UIControl && stage->UIControl->worldEventAnnouncer)
        stage->UIControl->worldEventAnnouncer->Announce(picked->announcement);
    oc::Log::Info("World event announced: {}", picked->announcement);
    co_await eventWait;
    // The event, stage or player may have gone during the wait, so all are checked again. The
    // position is read now, so the event lands around where the player is, not where it was at the
    // announcement.
    if (!picked) co_return;
    stage = ExtraStageManager::Instance();
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    if (!player) co_return;
    picked->Activate(PlaceAround(player->PlayerObject().transform().position()));
}
