#pragma once
// Who, if anyone, is driving a vehicle; held by the vehicle's AIVehicle.

enum class VehicleStatus : int {
    EmptyOff = 0,  // parked, engine off
    EmptyOn = 1,   // unoccupied, engine running
    AI = 2,        // driven by traffic
    Player = 3,    // driven by the player
};
