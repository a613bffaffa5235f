// The stage tests of this binary expect the player on foot at the spawn from the first frames;
// the arrival's own tests turn the flight back on for themselves.
#include "game/world_events/AirDropSystem.h"

namespace {
[[maybe_unused]] const bool kArrivalSkipped = (AirDropSystem::skipAllFlights = true);
}  // namespace
