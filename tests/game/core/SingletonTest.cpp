/*
 * Pins down the rules of oc::Singleton: the first live object wins, a later one marks itself and
 * goes away, and Instance() builds a missing one from a template only when the type names one.
 * Instance() and Instantiated() differ on purpose: the first searches or creates, the second only
 * reports whether an instance is currently recorded. Destruction completes in engine.Step, so the
 * state is checked on both sides of a step.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/core/World.h"

namespace {

// Has no kSingleton attribute, so Instance() can find an existing object but has nothing to create
// one from.
class UnnamedSingleton : public oc::Singleton<UnnamedSingleton> {
    OC_COMPONENT(UnnamedSingleton)
public:
    int awakes = 0;
    void OnAwake() override { ++awakes; }
};

class NamedService : public oc::Singleton<NamedService> {
    OC_COMPONENT(NamedService)
public:
    // The path must match the one given to AddTemplate in the tests, or Instance() finds no
    // template.
    static constexpr oc::SingletonAttribute kSingleton{"Test/PfNamedService", true};
};

}  // namespace

OC_REGISTER_COMPONENT(UnnamedSingleton)
OC_REGISTER_COMPONENT(NamedService)

namespace {

TEST(Singleton, ASecondObjectDestroysItselfAndInstanceIsTheFirst) {
    oc::Engine engine;
    auto* first = engine.world().CreateObject("A")->AddComponent<UnnamedSingleton>();
    auto* second = engine.world().CreateObject("B")->AddComponent<UnnamedSingleton>();
    EXPECT_FALSE(first->isDestroy);
    // Already set when AddComponent returns, because the component awakes inside that call on an
    // active object.
    EXPECT_TRUE(second->isDestroy);
    EXPECT_EQ(second->awakes, 1);  // OnAwake runs in every case
    EXPECT_EQ(UnnamedSingleton::Instance(), first);
    // Carries out the destruction that the duplicate asked for.
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.world().FindObjectsOfType<UnnamedSingleton>().size(), 1u);
    // Destroying the duplicate cleared the flag; the next look finds the first again.
    EXPECT_FALSE(UnnamedSingleton::Instantiated());
    EXPECT_EQ(UnnamedSingleton::Instance(), first);
    EXPECT_TRUE(UnnamedSingleton::Instantiated());
}

TEST(Singleton, WithoutAResourceNameNoneIsCreated) {
    oc::Engine engine;
    EXPECT_EQ(UnnamedSingleton::Instance(), nullptr);
    EXPECT_FALSE(UnnamedSingleton::Instantiated());
}

TEST(Singleton, ANamedTemplateIsInstantiatedAndNamedAfterTheType) {
    oc::Engine engine;
    oc::Object* proto = engine.world().CreatePrototype("PfNamedService");
    proto->AddComponent<NamedService>();
    engine.assets().AddTemplate("Test/PfNamedService", proto);
    NamedService* s = NamedService::Instance();
    ASSERT_NE(s, nullptr);
    oc::Ref<NamedService> old = s;
    // Not "PfNamedService": the copy takes the type's name, whatever the template is called.
    EXPECT_EQ(s->object().name(), "NamedService");
    EXPECT_EQ(NamedService::Instance(), s);
    engine.world().Destroy(&s->object());
    engine.Step(1.0 / 60);
    EXPECT_FALSE(NamedService::Instantiated());
    EXPECT_FALSE(old);
    // The recorded instance died with its object, so this call makes a new copy from the template
    // instead of returning a dead pointer.
    NamedService* again = NamedService::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isActiveAndEnabled());
}

TEST(Singleton, AHiddenObjectDoesNotDestroyTheCopyInstanceMakes) {
    oc::Engine engine;
    oc::Object* proto = engine.world().CreatePrototype("PfNamedService");
    proto->AddComponent<NamedService>();
    engine.assets().AddTemplate("Test/PfNamedService", proto);
    oc::Object* hidden = engine.world().CreateObject("Hidden");
    hidden->AddComponent<NamedService>();
    // Hidden only after its component was added, so it had already awoken as the first instance.
    // The copy must still not take itself for a duplicate.
    hidden->SetActive(false);

    NamedService* s = NamedService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isDestroy);
    EXPECT_NE(&s->object(), hidden);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(s->isActiveAndEnabled());
}

}  // namespace
