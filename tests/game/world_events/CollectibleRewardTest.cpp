/*
 * Checks what the collectible prefabs give and how dropped loot moves. Money is taken through its
 * pick-up trigger, healing by calling Active directly, and the hop by stepping JumpTo at 60 steps
 * a second. A step comes before the first use in each case, as the components link up at start.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/ProfileFixture.h"
#include "game/core/ExtraCollectible.h"
#include "game/core/HealingCollectible.h"
#include "game/core/MoneyCollectible.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/PickUpTrigger.h"

namespace {

using CollectibleRewardTest = ProfileTest;

TEST_F(CollectibleRewardTest, MoneyPaysExactlyItsAmountOnEveryEnterAndTheTriggerRemovesIt) {
    EnterStage();
    oc::Object* cash = engine_.assets().Instantiate("Collectibles/PfMoneyCollectible");
    auto* money = cash->GetComponent<MoneyCollectible>();
    money->amount = 50;
    // The reference turns false once the object is destroyed, so removal can be checked without
    // touching a dead pointer.
    oc::Ref<oc::Object> ref(cash);
    Step();
    auto* trigger = cash->GetComponent<oc::PickUpTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(money->action.get(), trigger) << "found at start";

    const int before = Profile().Money();
    trigger->canInteract = false;  // the reward does not depend on the interact flag
    trigger->PlayerEntered(player->object());
    EXPECT_EQ(Profile().Money(), before + 50);
    Step();
    EXPECT_TRUE(ref) << "the collectible itself removes nothing";

    // Leaving and entering again counts as a second pick-up and pays another 50, which makes 100
    // over the starting amount.
    trigger->PlayerExited(player->object());
    trigger->PlayerEntered(player->object());
    EXPECT_EQ(Profile().Money(), before + 100);
    Step();
    EXPECT_FALSE(ref) << "the template's trigger removes taken money";
}

TEST_F(CollectibleRewardTest, HealingAddsItsAmountToThePlayersHealth) {
    EnterStage();
    auto* health = player->object().AddComponent<oc::HealthComponent>();
    health->maxHealth = 100;
    health->currentHealth = 40;
    oc::Object* o = engine_.assets().Instantiate("Collectibles/PfHealingCollectible");
    auto* heal = o->GetComponent<HealingCollectible>();
    heal->amount = 25;
    Step();
    // 40 + 25 gives 65, well under the maximum of 100, so no upper limit plays a part in the
    // result.
    heal->Active(&player->object());
    EXPECT_FLOAT_EQ(health->currentHealth, 65);
}

TEST_F(CollectibleRewardTest, JumpToHopsTwoMetresHighAndLandsAfterSixTenths) {
    EnterStage();
    oc::Object* o = engine_.assets().Instantiate("Collectibles/PfMoneyCollectible");
    o->transform().SetPosition({0, 0, 0});
    auto* loot = o->GetComponent<ExtraCollectible>();
    Step();
    loot->JumpTo({3, 0, 0});
    // Half of the 0.6 s flight has passed, so x is half of 3 m.
    Step(18);  // 0.3 s: the top of the hop
    EXPECT_NEAR(o->transform().position().y, 2.0f, 0.15f);
    EXPECT_NEAR(o->transform().position().x, 1.5f, 0.2f);
    // 18 + 20 steps make about 0.63 s, just past the landing, so the loot must lie exactly on its
    // target.
    Step(20);
    EXPECT_NEAR(o->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 0.0f, 1e-3f);
}

}  // namespace
