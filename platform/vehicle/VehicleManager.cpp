/*
 * Merges the player's on-screen and device controls into one driving input and switches the HUD
 * roots. OnCreate turns the control path lists into ids once, and PlayerInput then reads each
 * channel as the largest of its device values and its pedal. ResetInputs clears the pedals and
 * makes each channel wait for release, a wait that Read ends when the channel's devices read zero.
 */
#include "platform/vehicle/VehicleManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

namespace oc {

void VehicleManager::DeclareFields(Fields<VehicleManager>& f) {
    f.Add("drivingControls", &VehicleManager::drivingControls);
    f.Add("characterControls", &VehicleManager::characterControls);
    f.Add("getInButton", &VehicleManager::getInButton);
    f.Add("throttlePedal", &VehicleManager::throttlePedal);
    f.Add("brakePedal", &VehicleManager::brakePedal);
    f.Add("steerLeftButton", &VehicleManager::steerLeftButton);
    f.Add("steerRightButton", &VehicleManager::steerRightButton);
    f.Add("handBrakeButton", &VehicleManager::handBrakeButton);
    f.Add("throttleControls", &VehicleManager::throttleControls);
    f.Add("brakeControls", &VehicleManager::brakeControls);
    f.Add("steerLeftControls", &VehicleManager::steerLeftControls);
    f.Add("steerRightControls", &VehicleManager::steerRightControls);
    f.Add("handBrakeControls", &VehicleManager::handBrakeControls);
}

VehicleManager* VehicleManager::Instance() {
    // Presence is checked first so that a stage without a manager answers null.
    return SceneSingleton<VehicleManager>::HaveInstance() ? SceneSingleton<VehicleManager>::Instance() : nullptr;
}

void VehicleManager::Resolve(Channel& c, const std::vector<std::string>& paths, const std::string& owner) {
    // Clearing first makes a repeated call replace the ids instead of adding to them.
    c.controls.clear();
    for (const std::string& p : paths) {
        const int id = ControlPath::Resolve(p);
        if (id < 0) Log::Error("vehicle manager \"{}\": unknown control path \"{}\"; it is left out", owner, p);
        else c.controls.push_back(id);
    }
}

void VehicleManager::OnCreate() {
    SceneSingleton<VehicleManager>::Register(this);
    Resolve(throttle_, throttleControls, object().name());
    Resolve(brake_, brakeControls, object().name());
    Resolve(left_, steerLeftControls, object().name());
    Resolve(right_, steerRightControls, object().name());
    Resolve(handBrake_, handBrakeControls, object().name());
}

float VehicleManager::Read(Channel& c, const DrivingPedal* pedal) {
    float v = 0;
    if (const InputSystem* in = engine().system<InputSystem>())
        for (int id : c.controls) v = std::max(v, in->ControlValue(id));
    // Only the device value is held back; the pedal is merged afterwards and counts at once. The
    // channel waits as a whole: with two of its keys held, letting go of one keeps v above 0 and
    // the wait on.
    if (c.waitRelease) {
        if (v > 0) v = 0;
        else c.waitRelease = false;
    }
    if (pedal) v = std::max(v, pedal->value());
    return std::clamp(v, 0.0f, 1.0f);
}

DrivingInput VehicleManager::PlayerInput() {
    DrivingInput in;
    in.throttle = Read(throttle_, throttlePedal.get());
    in.brake = Read(brake_, brakePedal.get());
    // Each side reads 0 to 1, so the difference stays within -1 to 1 and opposite controls cancel:
    // right 1 with left 0.25 gives 0.75.
    in.steer = Read(right_, steerRightButton.get()) - Read(left_, steerLeftButton.get());
    in.handBrake = Read(handBrake_, handBrakeButton.get()) >= ControlPath::kPressPoint;
    return in;
}

void VehicleManager::ResetInputs() {
    for (DrivingPedal* p : {throttlePedal.get(), brakePedal.get(), steerLeftButton.get(), steerRightButton.get(),
                            handBrakeButton.get()})
        if (p) p->ResetPedal();
    for (Channel* c : {&throttle_, &brake_, &left_, &right_, &handBrake_}) c->waitRelease = true;
}

void VehicleManager::ShowDrivingControls(bool show) {
    if (drivingControls) drivingControls->SetActive(show);
    // The button follows the driving controls here, so a caller that wants it in a different state
    // must call ShowGetInButton after this method.
    ShowGetInButton(show);
}

void VehicleManager::ShowCharacterControls(bool show) {
    if (characterControls) characterControls->SetActive(show);
}

void VehicleManager::ShowGetInButton(bool show) {
    if (getInButton) getInButton->SetActive(show);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::VehicleManager)
