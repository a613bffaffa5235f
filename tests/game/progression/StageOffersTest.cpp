/*
 * Plays the offers of the city's HUD from button to result: the shop, the medkit button, the
 * ammunition pop-ups, and the money, ability, quest time and low health offers. SetUp loads the
 * city and finds the stage, the HUD root and the player. A test then takes its widget from the HUD
 * tree by type, puts the profile, inventory or health into a known state, and shows, accepts or
 * declines the offer. The outcome is read back from that same state after Seconds or Frames has
 * let the game run, because videos, notices and cooldowns need time to pass.
 */
#include <algorithm>
#include <fmt/format.h>
#include <string>

#include "../services/AdsFixture.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/CurrencyUI.h"
#include "game/core/ScreenManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/MedkitButtonUI.h"
#include "game/progression/AddTimeNotification.h"
#include "game/progression/CurrencyRewardUI.h"
#include "game/progression/PopUpAmmoRefill.h"
#include "game/progression/RefillAmmoAdsUI.h"
#include "game/progression/ShopItemUI.h"
#include "game/progression/ShopPoint.h"
#include "game/progression/ShopUI.h"
#include "game/progression/UnlockSkillNotification.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/world_events/HealNotification.h"
#include "game/world_events/WorldEventManager.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"

namespace adstest {
namespace {

// Item IDs. The pistol's is searched for among the inventory's slots; the ammunition's counts the
// reserve and, written as text, is also the key of the price table.
constexpr int kPistol = 0, kPistolAmmo = 10;

// The first city with the ads running, its HUD and its player.
class StageOffersTest : public AdsFixture {
protected:
    // Set by SetUp from the loaded stage and not owned here. The helpers below dereference it, so
    // they work only once SetUp has succeeded.
    ExtraPlayerControl* player = nullptr;

    void SetUp() override {
        Start();
        StartAds();
        engine->scenes().LoadScene("City");
        // Gives the new scene its first frames before anything is read from it; the shop, for one,
        // closes itself in its first frame.
        Seconds(2);
        stage = ExtraStageManager::Instance();
        ASSERT_NE(stage, nullptr);
        hudRoot = stage->UIControl.get();
        player = dynamic_cast<ExtraPlayerControl*>(stage->player.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null player.
        ASSERT_NE(player, nullptr);
        // The mission offers come by themselves and pause the stage; these tests time their
        // own offers.
        hudRoot->questUIControl->SetActive(false);
        // A world event (a boss that fights the player) would change what these minutes hold.
        if (auto* events = engine->world().FindObjectOfType<WorldEventManager>()) events->SetEnabled(false);
    }
    ExtraDataManager& profile() { return *ExtraDataManager::Instance(); }
    oc::Inventory& inventory() { return *player->itemManager; }
    oc::ShooterComponent& shooter() { return *player->controllerInput->shooter; }
    // Finds a widget of the HUD by its type, which suits types that occur once; where there are
    // several, the tests loop over all of them and pick by a field. The check is an EXPECT because
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns a reference.
    template <class T>
    T& Hud() {
        T* t = hudRoot->object().GetComponentInChildren<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // Pausing is read from the time scale, with a small margin instead of a comparison with
    // exactly zero.
    bool Paused() { return engine->time().timeScale() < 0.01; }
    // The pistol in hand with nothing loaded and nothing in reserve.
    void DryPistol() {
        // Far more than the player holds: removing too much simply leaves zero.
        inventory().RemoveAmount(kPistolAmmo, 100000);
        const auto& slots = inventory().area(0)->slots;
        // The slot's number is the pistol's distance from the start of the list: with slots {1, 0}
        // the pistol is found at 1. The list is searched so that the helper does not depend on the
        // order of the weapons.
        inventory().EquipSlot(0, static_cast<int>(std::find(slots.begin(), slots.end(), kPistol) - slots.begin()));
        Seconds(1);
        ASSERT_NE(shooter().currentWeapon(), nullptr);
        // Comes last, because the loaded rounds belong to the weapon in hand, and that is the
        // pistol only after the switch above.
        shooter().currentWeapon()->loadedAmmo = 0;
    }
};

TEST_F(StageOffersTest, AShopArticleInGemsShowsItsGemPriceAndRefusesWithoutEnoughGems) {
    ShopUI& shop = Hud<ShopUI>();
    EXPECT_FALSE(shop.IsOpen()) << "the shop closes at its first frame";
    shop.shopBtn->Click();
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_FALSE(Paused()) << "the shop does not pause play";

    // The article is recognised by its price alone, no money and 5 gems; if several matched, the
    // last one found would be used.
    ShopItemUI* rockets = nullptr;
    for (ShopItemUI* a : hudRoot->object().GetComponentsInChildren<ShopItemUI>(true))
        if (a->moneyPrice == 0 && a->gemPrice == 5) rockets = a;
    ASSERT_NE(rockets, nullptr);
    EXPECT_EQ(rockets->priceDisplay->text(), "5");
    EXPECT_EQ(rockets->currencyDisplay->sprite, rockets->gemIcon);

    // One gem short of the price of 5. A refusal must show the notice and leave both the gems and
    // the stock as they were.
    profile().SetGem(4);
    const int before = inventory().GetAmount(rockets->itemID);
    EXPECT_FALSE(rockets->Buy());
    EXPECT_EQ(shop.notEnoughText->text(), "Not enough gem");
    EXPECT_TRUE(shop.notEnoughText->object().activeSelf());
    EXPECT_EQ(profile().Gem(), 4);
    EXPECT_EQ(inventory().GetAmount(rockets->itemID), before);

    // Exactly the price is enough: 5 - 5 leaves 0, and the whole pack of the article's amount
    // arrives.
    profile().SetGem(5);
    EXPECT_TRUE(rockets->Buy());
    EXPECT_EQ(profile().Gem(), 0);
    EXPECT_EQ(inventory().GetAmount(rockets->itemID), before + rockets->amount);
    EXPECT_TRUE(rockets->boughtDisplay->object().activeSelf());
    // The notice comes from the refused purchase; the successful one after it does not have to
    // clear it, time does.
    Seconds(3);
    EXPECT_FALSE(shop.notEnoughText->object().activeSelf()) << "the notice goes away by itself";
    shop.background->Click();
    EXPECT_FALSE(shop.IsOpen());
}

TEST_F(StageOffersTest, TheShopRefusesAnArticleWhoseStackHasNoRoomForThePackAndKeepsTheGems) {
    // Rockets stop at 99 and medkits at 9: a stack without room for the whole pack takes
    // nothing, so it costs nothing.
    ShopUI& shop = Hud<ShopUI>();
    shop.Open();
    for (ShopItemUI* article : hudRoot->object().GetComponentsInChildren<ShopItemUI>(true)) {
        // Articles without a gem price are left out, since the checks below count gems.
        if (article->gemPrice < 1) continue;
        SCOPED_TRACE(article->itemID);
        const oc::ItemInfo* info = oc::ItemDatabase::Default(*engine)->Find(article->itemID);
        ASSERT_NE(info, nullptr);
        inventory().AddItem(article->itemID, info->maxAmount);
        ASSERT_EQ(inventory().GetAmount(article->itemID), info->maxAmount);
        // Set anew for each article. The same 100 gems pay for the purchase at the end of the
        // loop, so the refusals before it come from the full stack and not from the price.
        profile().SetGem(100);
        Seconds(3);  // any earlier notice has gone
        EXPECT_FALSE(article->Buy());
        EXPECT_EQ(profile().Gem(), 100);
        EXPECT_EQ(inventory().GetAmount(article->itemID), info->maxAmount);
        EXPECT_TRUE(shop.notEnoughText->object().activeSelf());
        EXPECT_EQ(shop.notEnoughText->text(), ShopUI::kFull);
        EXPECT_FALSE(article->boughtDisplay->object().activeSelf());

        // Room for part of the pack only: refused too, nothing taken.
        if (article->amount > 1) {
            // One place too few: for a pack of 5 this leaves room for 4. Taking out one more below
            // makes room for exactly 5, so the purchase fills the stack to its maximum again.
            inventory().RemoveAmount(article->itemID, article->amount - 1);
            Seconds(3);
            EXPECT_FALSE(article->Buy());
            EXPECT_EQ(profile().Gem(), 100);
            EXPECT_EQ(shop.notEnoughText->text(), ShopUI::kFull);
            inventory().RemoveAmount(article->itemID, 1);
        } else {
            // A pack of one has no partial case; a single free place is already room for the whole
            // pack.
            inventory().RemoveAmount(article->itemID, 1);
        }
        // Room for the whole pack again: it sells, and the stack is full.
        EXPECT_TRUE(article->Buy());
        EXPECT_EQ(profile().Gem(), 100 - article->gemPrice);
        EXPECT_EQ(inventory().GetAmount(article->itemID), info->maxAmount);
    }
}

TEST_F(StageOffersTest, AMedkitBoughtInTheShopHealsTheHurtPlayerFromItsButton) {
    MedkitButtonUI& medkit = Hud<MedkitButtonUI>();
    ASSERT_NE(medkit.button, nullptr);
    // The button is shown or hidden as frames run, so a moment has to pass before its state means
    // anything.
    Seconds(0.1);
    EXPECT_FALSE(medkit.button->object().activeSelf()) << "nothing to use yet";
    ShopItemUI* article = nullptr;
    for (ShopItemUI* a : hudRoot->object().GetComponentsInChildren<ShopItemUI>(true))
        if (a->itemID == MedkitButtonUI::kMedkitItemId) article = a;
    ASSERT_NE(article, nullptr) << "the shop sells medkits";
    profile().SetGem(100);
    // Bought twice, so that the count on the button can be seen going from x2 to x1 before the
    // button disappears.
    ASSERT_TRUE(article->Buy());
    ASSERT_TRUE(article->Buy());
    Seconds(0.1);
    ASSERT_TRUE(medkit.button->object().activeInHierarchy());
    EXPECT_EQ(medkit.countDisplay->text(), "x2");

    oc::HealthComponent& health = *player->characterController->health;
    medkit.button->Click();  // at full health the medkit is kept
    EXPECT_EQ(inventory().GetAmount(MedkitButtonUI::kMedkitItemId), 2);
    // ChangeHealth sets the health to the given value, it does not add to it: the player stands at
    // 20 here, and the medkit brings him to 20 plus healAmount.
    health.ChangeHealth(20);
    EXPECT_TRUE(medkit.button->Click());
    EXPECT_FLOAT_EQ(health.currentHealth, 20 + medkit.healAmount);
    EXPECT_EQ(inventory().GetAmount(MedkitButtonUI::kMedkitItemId), 1);
    EXPECT_EQ(medkit.countDisplay->text(), "x1");

    // Zero health is death, and the medkit must neither work nor be used up. Setting the health to
    // 10 afterwards makes the player alive again, so the same medkit is then accepted.
    health.ChangeHealth(0);
    EXPECT_FALSE(medkit.Use()) << "a medkit does not raise the dead";
    EXPECT_TRUE(health.isDead());
    EXPECT_EQ(inventory().GetAmount(MedkitButtonUI::kMedkitItemId), 1);
    health.ChangeHealth(10);
    EXPECT_TRUE(medkit.Use());
    Seconds(0.1);
    EXPECT_FALSE(medkit.button->object().activeSelf()) << "the last one used";
}

TEST_F(StageOffersTest, ADryWeaponIsOfferedThreeClipsForThreeTimesItsPriceOrTenClipsForAVideo) {
    PopUpAmmoRefill& offer = Hud<PopUpAmmoRefill>();
    const int clip = 12;  // the pistol's
    // With 300 money the 660 for three clips cannot be paid, so the offer is a video for 12 * 10 =
    // 120 rounds and the money stays. With 1000 it is 12 * 3 = 36 rounds for 3 * 220 = 660, which
    // leaves 340.
    struct Case {
        int money;
        bool video;
        int amount;
        std::string price;
    } cases[] = {
        {300, true, clip * 10, PopUpAmmoRefill::kFreePriceText},
        {1000, false, clip * 3, "660"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        profile().SetMoney(c.money);
        // Also clears the 120 rounds paid by the case before, so the reserve at the end is exactly
        // what this offer gave.
        DryPistol();
        offer.Activate();
        Frames(2);
        ASSERT_TRUE(offer.IsShowing());
        EXPECT_EQ(offer.isAds, c.video);
        EXPECT_EQ(offer.ammoAmount, c.amount);
        EXPECT_EQ(offer.priceDisplay->text(), c.price);
        EXPECT_EQ(offer.amountDisplay->text(), fmt::format("x{}", c.amount));
        EXPECT_EQ(offer.currencyDisplay->object().activeSelf(), !c.video);
        offer.Buy();
        EXPECT_FALSE(offer.IsShowing());
        // Time for the video to end and pay; the offer itself has closed at once.
        Seconds(3);
        EXPECT_EQ(inventory().GetAmount(kPistolAmmo), c.amount);
        EXPECT_EQ(profile().Money(), c.video ? c.money : c.money - 660);
    }
}

TEST_F(StageOffersTest, RunningDryOffersAmmunitionOnlyForTheAmmunitionOfThePriceTable) {
    PopUpAmmoRefill& offer = Hud<PopUpAmmoRefill>();
    profile().SetMoney(5000);
    DryPistol();
    shooter().ShootAt(oc::Vec3(0, 0, 50));
    Frames(2);
    EXPECT_TRUE(offer.IsShowing()) << "a pull of the trigger on a dry weapon brings the offer";
    // Pulled again while the offer is already open; the notice about missing ammunition must be on
    // screen then.
    shooter().ShootAt(oc::Vec3(0, 0, 50));
    EXPECT_TRUE(offer.noAmmoNoti->object().activeSelf());
    offer.Close();

    // The table is keyed by the item ID as text, here "10". The weapon is still dry and the player
    // still has money, so the missing price is what holds the offer back.
    offer.priceDict.erase(std::to_string(kPistolAmmo));
    offer.Activate();
    Frames(2);
    EXPECT_FALSE(offer.IsShowing());
}

TEST_F(StageOffersTest, TheAmmunitionVideoOfferPausesAndPaysTenClipsOrLetsThePlayerSwitch) {
    auto& refill = *hudRoot->object().GetComponentInChildren<RefillAmmoAdsUI>(true);
    DryPistol();
    refill.Show();
    EXPECT_TRUE(refill.IsShowing());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(refill.amountDisplay->text(), "x120");
    // Play goes on as soon as the offer is answered, while the rounds arrive after the video.
    refill.acceptBtn->Click();
    EXPECT_FALSE(Paused());
    Seconds(3);
    EXPECT_EQ(inventory().GetAmount(kPistolAmmo), 120);

    // About 3 s after the first showing, so it is refused; the 5 s below take it past the limit.
    refill.Show();
    EXPECT_FALSE(refill.IsShowing()) << "at most once per 5 s";
    Seconds(5);
    // Takes away the 120 rounds of the first video, so that zero at the end proves that declining
    // paid nothing.
    inventory().RemoveAmount(kPistolAmmo, 1000);
    refill.Show();
    ASSERT_TRUE(refill.IsShowing());
    refill.declineBtn->Click();
    EXPECT_FALSE(Paused());
    Seconds(3);
    EXPECT_EQ(inventory().GetAmount(kPistolAmmo), 0) << "declining pays nothing";
}

TEST_F(StageOffersTest, TheCounterRewardPopUpsPayOnlyWhenTheVideoPays) {
    auto& currency = Hud<CurrencyUI>();
    // The HUD can hold one such pop-up per counter, so the one for money is picked by its counter
    // name.
    CurrencyRewardUI* money = nullptr;
    for (auto* r : hudRoot->object().GetComponentsInChildren<CurrencyRewardUI>(true))
        if (r->counter == "money") money = r;
    ASSERT_NE(money, nullptr);
    const int before = profile().Money();
    currency.moneyBtn->Click();
    EXPECT_TRUE(money->object().activeSelf());
    EXPECT_TRUE(Paused());
    money->declineBtn->Click();
    EXPECT_FALSE(Paused());
    // The balance is read after the time a video would take, so a late payment would be noticed
    // too.
    Seconds(3);
    EXPECT_EQ(profile().Money(), before);

    currency.moneyBtn->Click();
    money->acceptBtn->Click();
    EXPECT_FALSE(money->object().activeSelf());
    Seconds(3);
    EXPECT_EQ(profile().Money(), before + money->moneyReward);
}

TEST_F(StageOffersTest, TheAllAbilitiesOfferWaitsTwoMinutesThenComesAtMostOnceAMinute) {
    auto& unlock = *hudRoot->object().GetComponentInChildren<UnlockSkillNotification>(true);
    ExtraCharacterSkill& skills = *player->abilityManager;
    // Sets all four counts to zero, so that a refill to 3 each can be told from counts that were
    // full all along.
    auto empty = [&] { skills.ability1UseCount = skills.ability2UseCount = skills.ability3UseCount = skills.ability4UseCount = 0; };
    auto refilled = [&] {
        return skills.ability1UseCount == 3 && skills.ability2UseCount == 3 && skills.ability3UseCount == 3 &&
               skills.ability4UseCount == 3;
    };
    empty();
    // Over these minutes the interstitial pacing would pause the stage with its own offers.
    AdsUIControl::Instance()->SetEnabled(false);
    // No tutorial was shown on this device: not before 180 s.
    EXPECT_FLOAT_EQ(unlock.lastShown, 120);
    unlock.Show();
    EXPECT_FALSE(unlock.IsShowing());
    // Waits up to a point on the engine's clock, not for a fixed span: if the clock stands at 4 s,
    // this waits 176.5 s and ends at 180.5 s.
    Seconds(180 - engine->time().time() + 0.5, 0.25);
    unlock.Show();
    ASSERT_TRUE(unlock.IsShowing());
    unlock.acceptBtn->Click();
    Seconds(3);
    EXPECT_TRUE(refilled()) << "the video refills all four abilities";
    empty();
    unlock.Show();
    EXPECT_FALSE(unlock.IsShowing());
    // Added to the 3 s since the offer was accepted, this makes 63 s, past the minute between two
    // showings.
    Seconds(60, 0.25);
    unlock.Show();
    EXPECT_TRUE(unlock.IsShowing());
    unlock.declineBtn->Click();
    Seconds(3);
    EXPECT_EQ(skills.ability1UseCount, 0) << "declining refills nothing";
}

TEST_F(StageOffersTest, TheQuestTimeOfferResetsTheTimerAndAddsFifteenGemsWhenTheVideoPays) {
    auto& addTime = *hudRoot->object().GetComponentInChildren<AddTimeNotification>(true);
    QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->showAddTimeOffer) << "the offer hooks itself into the stage's quest manager";
    QuestLine* line = quests->GetFreeQuest(false);
    ASSERT_NE(line, nullptr);
    quests->StartQuestLine(line);
    // A value set by hand, so that the jump back to the line's full time can be seen.
    line->currentTime = 20;
    Seconds(5);
    // Read just before the offer, so that gems from starting the quest or from the wait cannot
    // count as its reward.
    const int gems = profile().Gem();
    quests->showAddTimeOffer();
    ASSERT_TRUE(addTime.IsShowing());
    EXPECT_TRUE(Paused());
    addTime.acceptBtn->Click();
    Seconds(3);
    EXPECT_EQ(line->currentTime, line->time);
    EXPECT_EQ(profile().Gem(), gems + AddTimeNotification::kGems);
}

TEST_F(StageOffersTest, TheLowHealthOfferHealsFullyAndHandsOverAWeaponWithFiveClips) {
    auto& heal = *hudRoot->object().GetComponentInChildren<HealNotification>(true);
    heal.Show();
    EXPECT_FALSE(heal.IsShowing()) << "not within 15 s of the scene's start";
    Seconds(16, 0.25);
    // One option left means the weapon handed over is known: item 1, with 30 * 5 = 150 rounds of
    // item 11.
    heal.weaponOptions = {1};  // the rifle: 30 rounds a clip
    heal.Show();
    ASSERT_TRUE(heal.IsShowing());
    EXPECT_TRUE(Paused());
    const float shownAt = heal.lastShown;
    auto* health = player->object().GetComponentInChildren<oc::HealthComponent>();
    ASSERT_NE(health, nullptr);
    // Lowered after the offer is on screen, so the full health at the end must come from the
    // reward.
    health->ChangeHealth(20);
    heal.acceptBtn->Click();
    EXPECT_FALSE(Paused());
    Seconds(3);
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth);
    EXPECT_EQ(inventory().GetAmount(1), 1);
    EXPECT_EQ(inventory().GetAmount(11), 150);

    // With the 3 s of the video this is about 13 s after the last showing, still under 15; the 3 s
    // further down make it 16, and the offer comes again.
    Seconds(10, 0.25);
    heal.Show();
    EXPECT_FALSE(heal.IsShowing()) << "shown at " << shownAt << ", not again before " << shownAt + 15;
    Seconds(3, 0.25);
    heal.Show();
    EXPECT_TRUE(heal.IsShowing()) << ScreenManager::Instance()->Describe();
}

TEST_F(StageOffersTest, ADeathWhileTheLowHealthVideoPlaysIsNotHealedByItsReward) {
    auto& heal = *hudRoot->object().GetComponentInChildren<HealNotification>(true);
    Seconds(16, 0.25);
    heal.weaponOptions = {1};
    heal.Show();
    ASSERT_TRUE(heal.IsShowing());
    auto* health = player->object().GetComponentInChildren<oc::HealthComponent>();
    ASSERT_NE(health, nullptr);
    health->ChangeHealth(5);
    heal.acceptBtn->Click();
    health->ChangeHealth(0);  // the last blow lands while the video plays
    ASSERT_TRUE(health->isDead());
    Seconds(3);
    EXPECT_TRUE(health->isDead()) << "the revive window, not the offer, brings the player back";
    // Being dead would also hold if the video had never paid. The log line proves that the reward
    // arrived and was turned down.
    EXPECT_TRUE(engine->log().Contains("no heal, the revive window decides"));
}

TEST_F(StageOffersTest, StandingInTheShopPointOpensTheShopForThePlayerOnly) {
    ShopPoint* point = engine->world().FindObjectOfType<ShopPoint>();
    ASSERT_NE(point, nullptr);
    ShopUI& shop = Hud<ShopUI>();
    const oc::Vec3 at = point->transform().position();
    // Somebody else standing in it (a pedestrian) opens nothing.
    oc::Object* walker = engine->world().CreateObject("Walker");
    walker->SetLayer(engine->layers().NameToLayer("Pedestrian"));
    walker->transform().SetPosition(at + oc::Vec3(0, 1, 0));
    walker->AddComponent<oc::SphereCollider>()->radius = 0.4f;
    auto* body = walker->AddComponent<oc::Rigidbody>();
    body->isKinematic() = true;
    // As long as the player stands there below, so the closed shop cannot be put down to too short
    // a wait.
    Seconds(2);
    EXPECT_FALSE(shop.IsOpen());

    player->PlaceAt(at, oc::Quat(1, 0, 0, 0));
    Seconds(2);
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace adstest
