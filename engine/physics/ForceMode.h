#pragma once

namespace oc {

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force = 0,           // newtons, applied over the next physics step (uses mass)
    Acceleration = 1,    // metres per second squared over the next physics step
    Impulse = 2,         // newton-seconds, at once (uses mass)
    VelocityChange = 3,  // metres per second, at once
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::queriesHitTriggers decides (true by default)
    Ignore = 1,
    Collide = 2,
};

}  // namespace oc
