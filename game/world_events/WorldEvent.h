#pragma once
// The base of the things that happen in the city near the player (disasters, the boss drop).
// Event objects sit hidden in the scene and are re-used each time the scheduler picks them;
// picking one that is still running simply starts it again at the new spot.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WorldEvent : public oc::Component {
public:
    // Shown on the HUD when the event is picked.
    std::string announcement;

    static void DeclareFields(oc::Fields<WorldEvent>& f) { f.Add("announcement", &WorldEvent::announcement); }

    // The longest text this event shows on the HUD banner.
    virtual std::size_t LongestAnnouncement() const { return announcement.size(); }

    // Places and starts the event at a world point (the scheduler passes height 0).
    virtual void Activate(const oc::Vec3& position) = 0;
    // Ends the event and hides its object.
    virtual void Deactivate() = 0;

protected:
    // The stage player's position, or false when there is no player.
    static bool PlayerPosition(oc::Vec3& out);
    // The horizontal unit direction from `from` to the player; +Z when there is no player or it
    // stands right on the point.
    static oc::Vec3 DirectionToPlayer(const oc::Vec3& from);
    double Now() const;
};
