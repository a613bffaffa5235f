/*
 * Drives damage and healing through a health component and checks the resulting health and the
 * order of its events. A hit announces its start first, then the changed health, then that it was
 * received, and death comes last. The first tests watch the component itself by writing its events
 * into a shared log. Later ones go through the player controller, the AI controller and the damage
 * receiver lookup, which must lead to the same health and add the ragdoll requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"

namespace oc::test {
namespace {

struct HealthTest : CharacterFixture {
    std::vector<std::string> log;
    // Subscribe before the first hit, since the log holds just what is raised afterwards. Health
    // is cut to a whole number, so 40.0 reads "change 40".
    HealthComponent* Watch(Object* o) {
        auto* h = o->GetComponent<HealthComponent>();
        h->onStartReceiveDamage.Subscribe([this](const DamageRecord& d) { log.push_back("start " + std::to_string(d.damageValue)); });
        h->onChangeHealth.Subscribe([this](float v) { log.push_back("change " + std::to_string(static_cast<int>(v))); });
        h->onReceiveDamage.Subscribe([this](const DamageRecord&) { log.push_back("received"); });
        h->onDead.Subscribe([this](Object* o) { log.push_back("dead " + o->name()); });
        return h;
    }
    static DamageRecord Hit(int v) {
        DamageRecord d;
        d.damageValue = v;
        return d;
    }
};

TEST_F(HealthTest, DamageEventsComeInOrderAndDeathOnce) {
    Object* o = Body("Thug", {0, 0, 0}, "Enemy", "Enemy");
    HealthComponent* h = Watch(o);
    h->TakeDamage(Hit(60));
    // 40 left minus 60 would be -20, but health stops at 0, hence "change 0". "dead" follows
    // "received" of the same hit.
    h->TakeDamage(Hit(60));
    h->TakeDamage(Hit(60));  // already dead: nothing at all
    EXPECT_EQ(log, (std::vector<std::string>{"start 60", "change 40", "received", "start 60", "change 0", "received",
                                             "dead Thug"}));
    EXPECT_TRUE(h->isDead());
    EXPECT_FLOAT_EQ(h->currentHealth, 0);
}

TEST_F(HealthTest, ImmortalRaisesOnlyTheStartOfDamage) {
    HealthComponent* h = Watch(Body("Player", {0, 0, 0}, "Player", "Player"));
    // An immortal body still announces the hit but skips the change and the receipt, so listeners
    // can't take the start event as proof of lost health.
    h->isImmortal = true;
    h->TakeDamage(Hit(500));
    EXPECT_EQ(log, (std::vector<std::string>{"start 500"}));
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
}

TEST_F(HealthTest, DefenceUnlessIgnoredAndHealthChanges) {
    HealthComponent* h = Watch(Body("Player", {0, 0, 0}, "Player", "Player"));
    // Defence is subtracted from each hit: 4 - 5 leaves nothing, 20 - 5 = 15 brings 100 to 85, and
    // the hit that ignores defence takes the full 20, leaving 65.
    h->defence = 5;
    h->TakeDamage(Hit(4));  // fully absorbed: only the start
    DamageRecord d = Hit(20);
    h->TakeDamage(d);       // 15 through
    d.ignoreDefence = true;
    h->TakeDamage(d);       // 20 through
    EXPECT_FLOAT_EQ(h->currentHealth, 65);
    h->AddHealth(100);
    EXPECT_FLOAT_EQ(h->currentHealth, 100);  // capped
    // ChangeHealth sets the value outright, so it can kill and revive, whereas AddHealth only tops
    // up the living.
    h->ChangeHealth(0);
    h->AddHealth(50);                         // no healing the dead
    EXPECT_TRUE(h->isDead());
    h->ChangeHealth(100);                     // revive
    EXPECT_FALSE(h->isDead());
    EXPECT_EQ(log.back(), "change 100");
}

TEST_F(HealthTest, ControllerSeesStartOfDamageBeforeItIsAppliedAndKnocksDown) {
    CharacterController* c = Player();
    float healthAtStart = -1;
    std::vector<std::string> order;
    // Reading health inside the handler proves the order: 100 means the 30 points were not yet
    // taken. The second hit overwrites the variable, so it is checked before that.
    c->onStartReceiveDamage.Subscribe([&](const DamageRecord&) { healthAtStart = c->currentHealth(); order.push_back("start"); });
    c->onActiveRagdoll.Subscribe([&](const DamageRecord* d) { order.push_back(d ? "ragdoll hit" : "ragdoll death"); });
    c->onDead.Subscribe([&](Object*) { order.push_back("dead"); });
    DamageRecord d = Hit(30);
    d.activeRagdoll = true;
    c->health->TakeDamage(d);
    EXPECT_FLOAT_EQ(healthAtStart, 100);
    // 100 against the remaining 70 kills. The hit carries no ragdoll flag, yet death asks for a
    // ragdoll by itself, with a null record, after "dead".
    c->health->TakeDamage(Hit(100));
    EXPECT_EQ(order, (std::vector<std::string>{"start", "ragdoll hit", "start", "dead", "ragdoll death"}));
    EXPECT_TRUE(c->isDead());
}

TEST_F(HealthTest, RagdollSeesTheCharacterThroughItsInterface) {
    AIController* ai = AI("Thug", {0, 0, 0});
    ICharacter* ch = ai->object().GetComponent<ICharacter>();
    // Both sides are compared as ICharacter pointers, because a cast to a base may shift the
    // address.
    ASSERT_EQ(ch, static_cast<ICharacter*>(ai));
    float senseless = -1;
    ch->activeRagdollEvent().Subscribe([&](const DamageRecord* d) {
        // The record is null when death is the cause, so it must be tested before it is read.
        if (d) senseless = d->senselessTime;
        ch->EnableRagdoll();  // what a ragdoll does when asked
    });
    DamageRecord d = Hit(10);
    d.activeRagdoll = true;
    d.senselessTime = 2.5f;
    ai->TakeDamage(d);
    EXPECT_FLOAT_EQ(senseless, 2.5f);
    EXPECT_TRUE(ch->isRagdolled());
    EXPECT_FLOAT_EQ(ch->currentHealth(), 90);
    ch->ResetRagdoll();
    EXPECT_FALSE(ch->isRagdolled());
    ai->TakeDamage(Hit(5));  // no ragdoll flag: stays up
    EXPECT_FALSE(ch->isRagdolled());
}

TEST_F(HealthTest, DamageReceiverIsFoundFromAChildCollider) {
    Object* o = Body("Thug", {0, 0, 0}, "Enemy", "Enemy");
    // The arm has no health of its own, so the lookup has to climb to the parent: 100 - 25 = 75 on
    // the body.
    Object* arm = engine.world().CreateObject("Arm", &o->transform());
    IDamageReceiver* r = IDamageReceiver::Find(*arm);
    ASSERT_NE(r, nullptr);
    r->TakeDamage(Hit(25));
    EXPECT_FLOAT_EQ(o->GetComponent<HealthComponent>()->currentHealth, 75);
    // With no receiver on it and no parent given, the lamp yields null, which callers must expect.
    Object* lamp = engine.world().CreateObject("Lamp");
    EXPECT_EQ(IDamageReceiver::Find(*lamp), nullptr);
}

}  // namespace
}  // namespace oc::test
