/*
 * Picks up gems and money in a stage and follows the result into the profile, the prefs and the
 * save file. Each test enters the stage, instantiates a prefab, steps the engine and calls Active
 * with the player's object by hand, so no collision is involved. The gem tests read the file back
 * without saving themselves, because the pick-up has to do that.
 */
#include <climits>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"

#include "game/core/GemCollectible.h"
#include "game/core/MoneyCollectible.h"
#include "ProfileFixture.h"

namespace {

using CollectibleTest = ProfileTest;

TEST_F(CollectibleTest, AGemPaysLeavesTodaysPlacementCountsSavesAndGoes) {
    EnterStage();
    Profile().UpdateGemData({2, 5, 7});
    const int gems = Profile().Gem();
    oc::Object* o = engine_.assets().Instantiate("Collectibles/PfGemCollectible");
    auto* gem = o->GetComponent<GemCollectible>();
    gem->index = 5;
    // Only the Ref can tell later that the object is gone. It is checked after another Step, once
    // the pick-up has been processed.
    oc::Ref<oc::Object> ref(o);
    Step();
    gem->Active(&player->object());
    EXPECT_EQ(Profile().Gem(), gems + 1);
    EXPECT_EQ(*Profile().GetGemData(), (std::vector<int>{2, 7}));
    EXPECT_EQ(engine_.prefs().GetInt("GEM_COLLECTED"), 1);
    EXPECT_EQ(SaveDataFromText(ReadSave())->gem, gems + 1) << "saved at once";
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(CollectibleTest, AGemAtTheTopOfTheRangeHoldsThereAndItsCountIsOnDiskWithThePickUp) {
    EnterStage();
    Profile().UpdateGemData({0});
    // Balance and lifetime count both start at the limit, where adding one would overflow int.
    Profile().SetGem(INT_MAX);
    engine_.prefs().SetInt("GEM_COLLECTED", INT_MAX);
    oc::Object* o = engine_.assets().Instantiate("Collectibles/PfGemCollectible");
    auto* gem = o->GetComponent<GemCollectible>();
    gem->index = 0;
    Step();
    gem->Active(&player->object());
    EXPECT_EQ(Profile().Gem(), INT_MAX);
    EXPECT_EQ(engine_.prefs().GetInt("GEM_COLLECTED"), INT_MAX);
    EXPECT_EQ(SaveDataFromText(ReadSave())->gem, INT_MAX);
    EXPECT_FALSE(engine_.prefs().dirty()) << "the count was written with the pick-up, not at the frame's end";
}

TEST_F(CollectibleTest, DroppedMoneyPaysAndVanishesAfterItsTimeGemsStay) {
    EnterStage();
    oc::Object* cash = engine_.assets().Instantiate("Collectibles/PfMoneyCollectible");
    auto* money = cash->GetComponent<MoneyCollectible>();
    const int before = Profile().Money();
    Step();
    money->Active(&player->object());
    EXPECT_EQ(Profile().Money(), before + money->amount);
    oc::Ref<oc::Object> cashRef(cash);
    oc::Ref<oc::Object> gemRef(engine_.assets().Instantiate("Collectibles/PfGemCollectible"));
    // These 3660 steps outlast the money's stayAlive, while the gem sits through the same wait.
    Step(60 * 61);
    EXPECT_FALSE(cashRef) << "gone after stayAlive seconds";
    EXPECT_TRUE(gemRef) << "a Premium collectible stays";
}

}  // namespace
