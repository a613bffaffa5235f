#pragma once
// An engine without content, a population registry whose player is a bare marker, helpers to
// lay out road nodes and junctions, and a stand-in for the vehicle physics: a kinematic mover
// that turns the driver's throttle, steering and brake into motion and reports the speed back.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/population/AIContoller.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/WaysControl.h"

// Test-only vehicle physics: up to 10 m/s forward and 3 m/s in reverse, turning with speed.
class TrafficTestMover : public oc::Component {
public:
    float speed = 0;  // m/s, negative in reverse
    void OnLateUpdate() override {
        auto* ai = GetComponent<AIVehicle>();
        if (!ai || ai->vehicleStatus() != VehicleStatus::AI) return;
        const float dt = static_cast<float>(engine().time().deltaTime());
        if (ai->AIBrake)
            speed = oc::MoveTowards(speed, 0, 12 * dt);
        else
            speed = std::clamp(speed + ai->AIAccel * 400 * dt, -3.0f, 10.0f);
        const float turn = std::clamp(ai->AISteer, -1.0f, 1.0f) * 80 * std::clamp(speed / 4, -1.0f, 1.0f);
        transform().Rotate({0, turn * dt, 0});
        transform().SetPosition(transform().position() + transform().forward() * speed * dt);
        ai->vehicleSpeed = std::abs(speed) * 2.7f;
    }
};

class TrafficFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    TrafficFixture() : engine_(Config()) {
        registry_ = world().CreateObject("Population")->AddComponent<AIContoller>();
        playerMarker_ = world().CreateObject("PlayerMarker");
        playerMarker_->transform().SetPosition({0, 0, -100});
        registry_->player = playerMarker_;
    }

    static oc::EngineConfig Config() {
        oc::EngineConfig c;
        c.stderrLevel = static_cast<oc::LogLevel>(4);  // the tests read the log themselves
        return c;
    }

    oc::World& world() { return engine_.world(); }
    void Step(int frames = 1, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine_.Step(seconds);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // A node object at p facing +z; links are set by the caller. Created inactive so that its
    // creation check runs when Activate() is called, after linking.
    Node* MakeNode(const std::string& name, oc::Vec3 p, oc::Transform* parent = nullptr) {
        oc::Object* o = world().CreateObject(name, parent ? parent : &Pending().transform());
        o->transform().SetPosition(p);
        return o->AddComponent<Node>();
    }
    WaysControl* MakeJunction(const std::string& name, oc::Vec3 p) {
        oc::Object* o = world().CreateObject(name, &Pending().transform());
        o->transform().SetPosition(p);
        return o->AddComponent<WaysControl>();
    }
    // Runs the creation of everything made since the last call.
    void Activate() {
        if (pending_) pending_->SetActive(true);
        pending_ = nullptr;
    }

    // A traffic vehicle at p facing yaw degrees, placed as the spawner does.
    AIVehicle* MakeVehicle(oc::Vec3 p, float yaw, Node* current, Node* next, WayMove side, const std::string& state) {
        oc::Object* o = world().CreateObject("AIVehicle");
        o->transform().SetPosition(p);
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* ai = o->AddComponent<AIVehicle>();
        o->AddComponent<TrafficTestMover>();
        ai->setVehicleStatus(VehicleStatus::AI);
        ai->currentNode = current;
        ai->nextNode = next;
        ai->wayMove = side;
        ai->myStatue = state;
        ai->widthDistanceRefrash(current, false);
        return ai;
    }

    oc::Engine engine_;
    AIContoller* registry_ = nullptr;
    oc::Object* playerMarker_ = nullptr;

private:
    oc::Object& Pending() {
        if (!pending_) {
            pending_ = world().CreateObject("Network");
            pending_->SetActive(false);
        }
        return *pending_;
    }
    oc::Object* pending_ = nullptr;
};
