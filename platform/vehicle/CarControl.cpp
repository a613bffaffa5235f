/*
 * Plays a car's door sounds, staying silent when the audio source or the clip is missing.
 */
#include "platform/vehicle/CarControl.h"

#include "engine/audio/AudioSource.h"

namespace oc {

void CarControl::OnCreate() {
    VehiclePhysics::OnCreate();
    // An assigned source wins; the object's own is only the fallback.
    if (!doorAudio) doorAudio = GetComponent<AudioSource>();
}

void CarControl::PlayOpenDoor() {
    if (AudioSource* s = doorAudio.get(); s && openDoorSound) s->PlayOneShot(openDoorSound);
}

void CarControl::PlayCloseDoor() {
    if (AudioSource* s = doorAudio.get(); s && closeDoorSound) s->PlayOneShot(closeDoorSound);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::CarControl)
