#pragma once
// CarControl: the vehicle package's car: the driving model plus the driver's door sounds.

#include "engine/assets/TypeRegistry.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace oc {

class AudioClip;

class CarControl : public VehiclePhysics {
    OC_COMPONENT(CarControl)
public:
    AudioClip* openDoorSound = nullptr;
    AudioClip* closeDoorSound = nullptr;
    Ref<AudioSource> doorAudio;  // the same object's when not set

    void OnCreate() override;
    void PlayOpenDoor();
    void PlayCloseDoor();

    static void DeclareFields(Fields<CarControl>& f) {
        f.AddBase<VehiclePhysics>();
        f.Add("openDoorSound", &CarControl::openDoorSound);
        f.Add("closeDoorSound", &CarControl::closeDoorSound);
        f.Add("doorAudio", &CarControl::doorAudio);
    }
};

}  // namespace oc
