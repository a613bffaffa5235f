/*
 * Tests two ways of reaching a single shared component. TemplateSingleton wraps an ordinary
 * component and is used with types that state a template address and scene survival as constants;
 * Singleton is a base class whose derived type may carry a kSingleton attribute. The fixture
 * registers two empty scenes and three templates, then loads scene A. The tests create instances,
 * change scene or destroy objects, and check which instance is handed out afterwards.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/scenes/SceneManager.h"

namespace {

// Bound to its scene. A test sets entries to 5 and expects 0 after the scene change, which tells a
// new instance from the old one even if both had the same address.
class StageCache : public oc::Component {
    OC_COMPONENT(StageCache)
public:
    static constexpr const char* kTemplateAddress = "System/PfStageCache";
    static constexpr bool kSurvivesSceneLoads = false;
    int entries = 0;
    static void DeclareFields(oc::Fields<StageCache>& f) { f.Add("entries", &StageCache::entries); }
};
OC_REGISTER_COMPONENT(StageCache)

class Profile : public oc::Component {
    OC_COMPONENT(Profile)
public:
    static constexpr const char* kTemplateAddress = "System/PfProfile";
    // The opposite of StageCache: the same pointer is expected after the scene change.
    static constexpr bool kSurvivesSceneLoads = true;
};
OC_REGISTER_COMPONENT(Profile)

class Service : public oc::Singleton<Service> {
    OC_COMPONENT(Service)
public:
    // The template to load on first use, then the flag that keeps the object through scene loads.
    static constexpr oc::SingletonAttribute kSingleton{"System/PfService", true};
    int awakened = 0;
    void OnAwake() override { ++awakened; }
};
OC_REGISTER_COMPONENT(Service)

class Nameless : public oc::Singleton<Nameless> {
    // Without a kSingleton attribute there is no template to load, so Instance() is expected to
    // give null and Instantiated() stays false.
    OC_COMPONENT(Nameless)
};
OC_REGISTER_COMPONENT(Nameless)

oc::Object* MakeTemplate(oc::Engine& e, const char* address, const char* type) {
    // For type Service this builds {"root": {"components": [{"type": "Service"}]}}. The type is
    // pasted in unescaped, so it must not contain quotes or backslashes.
    oc::Json j = oc::Json::parse(std::string(R"({"root": {"components": [{"type": ")") + type + "\"}]}}");
    return e.assets().LoadTemplateFromJson(address, j, address);
}

struct SingletonTest : ::testing::Test {
    oc::Engine engine;
    void SetUp() override {
        engine.scenes().Register("A", 0, [](oc::World&) {});
        engine.scenes().Register("B", 1, [](oc::World&) {});
        MakeTemplate(engine, "System/PfStageCache", "StageCache");
        MakeTemplate(engine, "System/PfProfile", "Profile");
        MakeTemplate(engine, "System/PfService", "Service");
        engine.scenes().LoadScene("A");
        engine.Step(0.01);
    }
    // Steps once after the request, so that the change has taken effect before the test looks.
    // Pointers to scene-bound components must not be used after this.
    void Change(const char* scene) {
        engine.scenes().LoadScene(scene);
        engine.Step(0.01);
    }
};

TEST_F(SingletonTest, TemplateSingletonsAreCreatedOnFirstUseAndSceneBoundOnesRenewedAfterAChange) {
    using Cache = oc::TemplateSingleton<StageCache>;
    using Prof = oc::TemplateSingleton<Profile>;
    EXPECT_FALSE(Cache::HaveInstance());
    EXPECT_FALSE(Cache::HaveInstance()) << "asking never creates";
    StageCache* cache = Cache::Instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(Cache::Instance(), cache);
    cache->entries = 5;
    Profile* profile = Prof::Instance();

    Change("B");
    EXPECT_FALSE(Cache::HaveInstance()) << "a destroyed instance counts as absent";
    EXPECT_EQ(Cache::Instance()->entries, 0) << "created afresh";
    EXPECT_EQ(Prof::Instance(), profile) << "survives scene loads";
}

TEST_F(SingletonTest, ASecondObjectOfAGenericSingletonDestroysItselfAndTheFirstStays) {
    oc::Object* first = engine.world().CreateObject("first");
    Service* a = first->AddComponent<Service>();
    oc::Object* second = engine.world().CreateObject("second");
    Service* b = second->AddComponent<Service>();
    EXPECT_FALSE(a->isDestroy);
    EXPECT_TRUE(b->isDestroy);
    EXPECT_EQ(b->awakened, 1) << "OnAwake runs in every case";
    EXPECT_EQ(Service::Instance(), a);
    // Taken while the duplicate still exists: it is marked as destroyed at once, but its object
    // goes with the next step. From then on b must not be used, and the reference reads as empty.
    oc::Ref<oc::Object> rs(second);
    engine.Step(0.01);
    EXPECT_FALSE(rs);
    Change("B");
    EXPECT_EQ(Service::Instance(), a) << "IsDontDestroy keeps it";
}

TEST_F(SingletonTest, AGenericSingletonLoadsItsResourceOrIsNullWithoutOne) {
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->object().name(), "Service") << "named after the type";
    EXPECT_TRUE(Service::Instantiated());
    EXPECT_EQ(Nameless::Instance(), nullptr);
    EXPECT_FALSE(Nameless::Instantiated());
    // After the object is gone, Instance() has to load the template again and not hand out the old
    // pointer.
    engine.world().Destroy(&s->object());
    engine.Step(0.01);
    EXPECT_FALSE(Service::Instantiated());
    EXPECT_NE(Service::Instance(), nullptr);
}

}  // namespace
