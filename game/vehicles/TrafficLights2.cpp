/*
 * Runs the crossing as a small timed state machine. OnStart picks which direction begins green and
 * starts the repeating call to Advance. Advance counts the seconds and, when the step's time is
 * up, moves status and step on together, then has ShowStatus send one digit to each pair of posts.
 */
#include "game/vehicles/TrafficLights2.h"

#include <string>

#include "engine/core/Engine.h"

OC_REGISTER_COMPONENT(TrafficLights2)

void TrafficLights2::DeclareFields(oc::Fields<TrafficLights2>& f) {
    f.Add("countTime", &TrafficLights2::countTime);
    f.Add("step", &TrafficLights2::step);
    f.Add("status", &TrafficLights2::status);
    f.Add("trafficLight_N", &TrafficLights2::trafficLight_N);
    f.Add("trafficLight_S", &TrafficLights2::trafficLight_S);
    f.Add("trafficLight_E", &TrafficLights2::trafficLight_E);
    f.Add("trafficLight_W", &TrafficLights2::trafficLight_W);
}

void TrafficLights2::OnStart() {
    countTime = 0;
    step = 0;
    // The draw is 0 to 6, so 0, 1 and 2 give east and west the first green: 3 chances in 7.
    status = engine().random().Range(0, 7) < 3 ? 13 : 31;
    ShowStatus();
    CallRepeating("TrafficCycle", engine().random().Range(0.0f, 3.0f), 1.0, [this] { Advance(); });
}

void TrafficLights2::Advance() {
    countTime += 1;
    int next = 0;
    switch (step) {
        case 0:
            // The strict test ends green on the 16th tick. A status that does not fit the step
            // gives 0, which changes nothing.
            if (countTime > 15) next = status == 13 ? 12 : status == 31 ? 21 : 0;
            break;
        case 1:
            if (countTime >= 3) next = status == 12 ? 41 : status == 21 ? 14 : 0;
            break;
        case 2:
            if (countTime >= 7) next = status == 14 ? 13 : status == 41 ? 31 : 0;
            break;
        default: break;
    }
    if (next == 0) return;
    status = next;
    countTime = 0;
    step = (step + 1) % 3;
    ShowStatus();
}

void TrafficLights2::ShowStatus() {
    // For status 41 this gives "4", and the line below gives "1".
    const std::string ns(1, static_cast<char>('0' + (status / 10) % 10));
    const std::string ew(1, static_cast<char>('0' + status % 10));
    if (trafficLight_N) trafficLight_N->SetStatus(ns);
    if (trafficLight_S) trafficLight_S->SetStatus(ns);
    if (trafficLight_E) trafficLight_E->SetStatus(ew);
    if (trafficLight_W) trafficLight_W->SetStatus(ew);
}
