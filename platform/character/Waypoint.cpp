/*
 * Reads the waypoint's position from its transform on every call.
 */
#include "platform/character/Waypoint.h"

#include "engine/core/Object.h"

namespace oc {

OC_REGISTER_COMPONENT(Waypoint)

Vec3 Waypoint::position() const { return transform().position(); }

}  // namespace oc
