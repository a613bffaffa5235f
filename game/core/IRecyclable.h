#pragma once
// What the population recycler needs of a vehicle or pedestrian controller. The spawner's
// controllers implement it.

class IRecyclable {
public:
    // Vehicle statuses: EmptyOff 0, EmptyOn 1, AI 2, Player 3.
    static constexpr int kStatusAI = 2;

    virtual ~IRecyclable() = default;
    virtual bool IsVehicle() const = 0;
    // The vehicle's status (vehicles only).
    virtual int VehicleStatus() const = 0;
    // A pedestrian that has died (pedestrians only).
    virtual bool IsDead() const = 0;
    // Back to the spawner: a vehicle resets its data, goes onto the vehicle cache and is
    // deactivated; a pedestrian goes onto the pedestrian cache and is suspended.
    virtual void ReturnToSpawner() = 0;
};
