/*
 * Looks the event set up in the current engine's statics.
 */
#include "game/vehicles/VehicleEvents.h"

#include "engine/core/Engine.h"

VehicleEvents& VehicleEvents::Get() { return oc::Engine::Current().statics<VehicleEvents>(); }
