#pragma once
// The world-event scheduler of a game stage: after a random pause it picks an event (a new
// player meets every listed event once, in list order, before the weights decide), announces
// it on the HUD and, eventDelay seconds later, starts it at a random spot around the player.
// It never waits for the previous event to end; each event lasts its own time. Everything runs
// on game time, so a paused stage holds the schedule.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "game/population/WeightedList.h"

class WorldEvent;

class WorldEventManager : public oc::Component {
    OC_COMPONENT(WorldEventManager)
public:
    // How many events were taken in list order so far, over the player's whole history.
    static constexpr const char* kCyclePref = "WorldEventCycle";

    WeightedList<oc::Ref<WorldEvent>> worldEvents;
    oc::Vec2 range{40, 80};           // metres from the player: x nearest, y farthest
    oc::Vec2 eventInterval{60, 120};  // seconds of game time between events: shortest, longest
    float eventDelay = 5;             // seconds of game time from the announcement to the event
    double eventTime = 0;             // game time of the next pick
    oc::WaitSeconds eventWait{0};

    static void DeclareFields(oc::Fields<WorldEventManager>& f);

    void OnStart() override;
    void OnUpdate() override;

    // The number of events listed (the weighted list keeps one closing entry of its own).
    int listedCount() const;
    // A point at height 0 between range.x and range.y metres from center, horizontally.
    oc::Vec3 PlaceAround(const oc::Vec3& center) const;

private:
    oc::Routine WaitStartEvent();
    WorldEvent* PickEvent();
    float DrawInterval() const;
    void ReserveAnnouncerText();
};
