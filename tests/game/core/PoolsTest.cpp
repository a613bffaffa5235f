/*
 * Tests the two object pools and the delayed action. SimpleObjectPool files returned copies under
 * their object's name, while ObjectPool files them under the identifier given by IPoolable and
 * keeps its counters on the template. Two small components serve as templates: a test builds a
 * prototype, takes copies with Get, hands them back with Return and checks which copy comes out
 * next.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/core/DelayedAction.h"
#include "game/core/ObjectPool.h"
#include "game/core/SimpleObjectPool.h"

namespace {

class PooledThing : public oc::Component {
    OC_COMPONENT(PooledThing)
public:
    int payload = 0;
    static void DeclareFields(oc::Fields<PooledThing>& f) { f.Add("payload", &PooledThing::payload); }
};

// Plain storage behind the IPoolable interface, so that a test can read and set on the template
// the counters that the pool keeps there.
class PoolableThing : public oc::Component, public Marlin::IPoolable {
    OC_COMPONENT(PoolableThing)
public:
    std::string id = "Spark";
    int activeAmount = 0, lruIndex = 0, lrSimultaneous = 0;
    int lruReset = 8;
    static void DeclareFields(oc::Fields<PoolableThing>& f) {
        f.Add("id", &PoolableThing::id);
        f.Add("lrSimultaneous", &PoolableThing::lrSimultaneous);
    }

    // Makes a new copy in the world and does not look in the pool, which is what the pool needs
    // when it has none to hand out.
    IPoolable* CreatePoolObject() override { return engine().world().Instantiate(*this); }
    std::string Identifier() const override { return id; }
    int ActiveAmount() const override { return activeAmount; }
    void SetActiveAmount(int v) override { activeAmount = v; }
    int LRUIndex() const override { return lruIndex; }
    void SetLRUIndex(int v) override { lruIndex = v; }
    int LRUReset() const override { return lruReset; }
    int LRSimultaneousActive() const override { return lrSimultaneous; }
    void SetLRSimultaneousActive(int v) override { lrSimultaneous = v; }
    oc::Object* PoolObject() override { return &object(); }
};

}  // namespace

// Registration stands outside the unnamed namespace. Both unnamed blocks in a source file are the
// same namespace, so the classes are still visible here and below.
OC_REGISTER_COMPONENT(PooledThing)
OC_REGISTER_COMPONENT(PoolableThing)

namespace {

using PoolTest = ProfileTest;

TEST_F(PoolTest, PooledCopiesKeepTheirTemplatesNameAndComeBack) {
    oc::Object* proto = engine_.world().CreatePrototype("Bullet");
    auto* thing = proto->AddComponent<PooledThing>();
    thing->payload = 7;
    EnterStage();

    SimpleObjectPool* pool = SimpleObjectPool::Instance();
    ASSERT_NE(pool, nullptr);
    PooledThing* a = pool->Get(*thing, {1, 2, 3}, oc::Quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->object().name(), "Bullet");
    EXPECT_EQ(a->payload, 7);
    EXPECT_TRUE(a->object().activeInHierarchy());
    EXPECT_EQ(a->transform().position(), oc::Vec3(1, 2, 3));

    pool->Return(*a);
    EXPECT_FALSE(a->object().activeSelf());
    PooledThing* again = pool->Get(*thing, {4, 5, 6}, oc::Quat(1, 0, 0, 0));
    // The same pointer proves reuse: the returned copy was activated and moved, not replaced by a
    // new one.
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->object().activeSelf());
    EXPECT_EQ(again->transform().position(), oc::Vec3(4, 5, 6));

    // A copy that was renamed goes back to another stack: the next Get makes a new one.
    again->object().SetName("Renamed");
    pool->Return(*again);
    PooledThing* fresh = pool->Get(*thing, {0, 0, 0}, oc::Quat(1, 0, 0, 0));
    EXPECT_NE(fresh, again);
    // The stack is chosen by the name at the time of Return, so the copy waits under Renamed,
    // where a Get for Bullet does not look.
    EXPECT_EQ(pool->cachedObjects.at("Renamed").size(), 1u);

    // The pool belongs to its scene: after a scene change it starts empty.
    EnterMenu();
    SimpleObjectPool* next = SimpleObjectPool::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->cachedObjects.empty());
}

TEST_F(PoolTest, ObjectPoolKeysByIdentifierAndKeepsItsCountsOnTheTemplate) {
    oc::Object* proto = engine_.world().CreatePrototype("Spark");
    auto* tmpl = proto->AddComponent<PoolableThing>();
    Marlin::ObjectPool* pool = Marlin::ObjectPool::Instance();
    ASSERT_NE(pool, nullptr);

    oc::Object* parent = engine_.world().CreateObject("Holder");
    Marlin::IPoolable* a = pool->Get(*tmpl);
    Marlin::IPoolable* b = pool->Get(*tmpl);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(tmpl->activeAmount, 2);
    // Two copies out at once is a new record, and a record sets lruIndex to the template's
    // lruReset, 8.
    EXPECT_EQ(tmpl->lrSimultaneous, 2);
    EXPECT_EQ(tmpl->lruIndex, 8);

    a->PoolObject()->transform().SetParent(&parent->transform());
    pool->Return(*a);
    EXPECT_FALSE(a->PoolObject()->activeSelf());
    // Cleared by hand so that another reset to 8 would be noticed. Getting the returned copy
    // brings the number out back to two, which does not beat the record, so the index stays 0.
    tmpl->lruIndex = 0;
    Marlin::IPoolable* c = pool->Get(*tmpl);
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->PoolObject()->activeInHierarchy());
    // The copy was returned as a child of Holder, and Get has to detach it, or it would follow its
    // former parent.
    EXPECT_EQ(c->PoolObject()->transform().parent(), nullptr);
    EXPECT_EQ(tmpl->activeAmount, 2);
    EXPECT_EQ(tmpl->lruIndex, 0);  // two out at once is no new record
}

TEST_F(PoolTest, ObjectPoolFillsItselfFromThePrePoolList) {
    oc::Object* proto = engine_.world().CreatePrototype("Spark");
    auto* tmpl = proto->AddComponent<PoolableThing>();
    // The recorded peak of 3 tells the pool how many copies to make in advance.
    tmpl->lrSimultaneous = 3;
    engine_.assets().AddTemplate("Test/Spark", proto);
    oc::Object* poolProto = engine_.world().CreatePrototype("ObjectPool");
    poolProto->AddComponent<Marlin::ObjectPool>()->prePoolList = {oc::Ref<oc::Object>(proto)};
    // Must be added before Instance() is called, since the pool is created from the template at
    // this path.
    engine_.assets().AddTemplate("Prefab/System/ObjectPool", poolProto);

    Marlin::ObjectPool* pool = Marlin::ObjectPool::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->pool.at("Spark").size(), 3u);
    EXPECT_EQ(tmpl->activeAmount, 3);
    pool->Get(*tmpl);
    EXPECT_EQ(pool->pool.at("Spark").size(), 2u);
    // Taking a copy from the stock leaves the count at 3: it covers the copies made, whether they
    // wait in the pool or are in use.
    EXPECT_EQ(tmpl->activeAmount, 3);
}

TEST_F(PoolTest, DelayedActionWaitsGameTime) {
    oc::Object* o = engine_.world().CreateObject("Delay");
    auto* d = o->AddComponent<DelayedAction>();
    int fired = 0;
    d->Enqueue(1.0f, [&] { ++fired; });
    // 0.9 seconds stays short of the 1-second delay, and the next 0.2 brings the total to 1.1, so
    // neither check sits on the exact moment of firing.
    engine_.Run(0.9, 0.1);
    EXPECT_EQ(fired, 0);
    engine_.Run(0.2, 0.1);
    EXPECT_EQ(fired, 1);

    // Paused, real seconds go by without the action.
    engine_.time().SetTimeScale(0.001);
    d->Enqueue(1.0f, [&] { ++fired; });
    // Five real seconds at a scale of 0.001 are 0.005 game seconds, far from the delay of 1.
    engine_.Run(5, 0.1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
