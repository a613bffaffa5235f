/*
 * Compares the code with each lamp's own value, so every call sets the whole post and nothing is
 * remembered between calls.
 */
#include "game/vehicles/GenTrafficLight.h"

OC_REGISTER_COMPONENT(GenTrafficLight)

void GenTrafficLight::DeclareFields(oc::Fields<GenTrafficLight>& f) {
    f.Add("Green", &GenTrafficLight::Green);
    f.Add("Yellow", &GenTrafficLight::Yellow);
    f.Add("Red", &GenTrafficLight::Red);
    f.Add("Pedestrians", &GenTrafficLight::Pedestrians);
    f.Add("StopCollider", &GenTrafficLight::StopCollider);
}

namespace {
// A part left unassigned is skipped, so a post may lack some lamps.
void Show(const oc::Ref<oc::Object>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void GenTrafficLight::SetStatus(std::string_view s) {
    Show(Red, s == "1");
    Show(Yellow, s == "2");
    Show(Green, s == "3");
    Show(Pedestrians, s == "4");
    Show(StopCollider, s == "1" || s == "4");
}
