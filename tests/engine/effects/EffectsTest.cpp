/*
 * Steps an engine through simulated time to check when a particle system counts as emitting or as
 * playing, alone and with a child system, and checks the points, widths and coordinate space of a
 * line renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"

using namespace oc;

TEST(ParticleSystem, PlaysForItsDurationAndLifetime) {
    Engine engine{EngineConfig{}};
    Object* root = engine.world().CreateObject("Blast");
    auto* fx = root->AddComponent<ParticleSystem>();
    // Set after AddComponent, too late for the first enable, which is why the system already plays
    // below. It matters when the object is switched off and on at the end.
    fx->playOnAwake = false;
    fx->duration = 1;
    // Emission of 1 s plus a lifetime of 0.5 s ends the effect at 1.5 s: at 1.2 s it plays without
    // emitting, at 1.6 s it is over.
    fx->startLifetime = 0.5f;
    auto* child = engine.world().CreateObject("Sparks", &root->transform())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    // Still running at 1.6 s, when its parent has finished.
    child->duration = 3;
    child->startLifetime = 0;
    EXPECT_TRUE(fx->isPlaying());  // played on enable
    fx->Stop(true, true);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(child->isPlaying());
    engine.Run(1.2, 0.1);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());  // last particles still alive
    engine.Run(0.4, 0.1);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    fx->Stop(true, true);
    EXPECT_FALSE(child->isPlaying());

    fx->loop = true;
    fx->Play(false);
    engine.Run(10, 0.5);
    EXPECT_TRUE(fx->isPlaying());
    // Unlike Stop(true, true) this leaves live particles alone, so the effect plays on for up to
    // their 0.5 s lifetime, which the 0.6 s run covers.
    fx->Stop(false);
    EXPECT_TRUE(fx->isPlaying());
    engine.Run(0.6, 0.1);
    EXPECT_FALSE(fx->isPlaying());
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(fx->isPlaying());
}

TEST(LineRenderer, PointsWidthsAndSpace) {
    Engine engine{EngineConfig{}};
    Object* o = engine.world().CreateObject("Hook");
    o->transform().SetPosition({10, 0, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 5, 0});
    line->SetPosition(7, {1, 1, 1});  // ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vec3(0, 5, 0));
    EXPECT_EQ(line->GetPosition(-1), Vec3(0));
    line->startWidth = 0.2f;
    line->endWidth = 0.0f;
    // Halfway between 0.2 and 0.0.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
    line->useWorldSpace = false;
    // The local point (0, 5, 0) moved by the object's position (10, 0, 0).
    EXPECT_EQ(line->WorldPosition(1), Vec3(10, 5, 0));
    line->SetEnabled(false);
    EXPECT_FALSE(line->isActiveAndEnabled());
}
