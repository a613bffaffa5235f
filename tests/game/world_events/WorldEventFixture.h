#pragma once
// A stage with the stand-in player at the origin, plus the small stand-ins the world-event
// tests share: an event that records its activations and a damage receiver that counts blows.

#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/ProfileFixture.h"
#include "game/world_events/WorldEvent.h"
#include "platform/character/IDamageReceiver.h"

class RecordingEvent : public WorldEvent {
    OC_COMPONENT(RecordingEvent)
public:
    struct Start {
        oc::Vec3 position;
        double time;
    };
    std::vector<Start> starts;
    static void DeclareFields(oc::Fields<RecordingEvent>& f) { f.AddBase<WorldEvent>(); }
    void Activate(const oc::Vec3& position) override { starts.push_back({position, engine().time().time()}); }
    void Deactivate() override {}
};

class CountingReceiver : public oc::Component, public oc::IDamageReceiver {
    OC_COMPONENT(CountingReceiver)
public:
    std::vector<oc::DamageRecord> blows;
    void TakeDamage(const oc::DamageRecord& d) override { blows.push_back(d); }
};

class WorldEventTest : public ProfileTest {
protected:
    void SetUp() override { EnterStage(); }
    void StepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        Step(frames);
    }
    double Now() { return engine_.time().time(); }
    oc::Object* Create(const char* name, const oc::Vec3& at = {0, 0, 0}) {
        oc::Object* o = engine_.world().CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }
    // A damage receiver with a collider of radius 0.5 m on layer, at a point.
    CountingReceiver* Receiver(const oc::Vec3& at, const char* layer = "Pedestrian") {
        oc::Object* o = Create("Receiver", at);
        o->SetLayer(engine_.layers().NameToLayer(layer));
        o->AddComponent<oc::SphereCollider>()->radius = 0.5f;
        return o->AddComponent<CountingReceiver>();
    }
    static float Horizontal(const oc::Vec3& a, const oc::Vec3& b) { return glm::length(oc::Vec2(a.x - b.x, a.z - b.z)); }
};
