/*
 * Checks the geometry of the plane's path on its own and then the whole arrival in the loaded
 * city: flight, drop, glide, first quest and tour. Load is called by each test and not by SetUp,
 * so that a test can change preferences before the scene reads them. Two clocks are used. StepGame
 * follows scaled game time, while StepReal counts frames, which is needed where slow motion or a
 * pause holds game time back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/TutorialPanel.h"
#include "game/core/UIControl.h"
#include "game/overlays/UIFocusUtility.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/world_events/AirDropSystem.h"
#include "support/ContentConfig.h"

namespace {

TEST(AirDropPathTest, ThePlaneStartsInsideTheAreaOnARayFromItsCornerThatEndsOnTheFarEdge) {
    oc::Engine engine;
    auto* drop = engine.world().CreateObject("AirDrop")->AddComponent<AirDropSystem>();
    // A square, a wide and a tall area, so that rays meet the far side on either axis. The y of a
    // box is the z of the world.
    for (const oc::Vec2 box : {oc::Vec2(260, 260), oc::Vec2(200, 100), oc::Vec2(80, 300)}) {
        drop->boxSize = box;
        // The angle of the box's diagonal in degrees, which has to follow boxSize: 45 for the
        // square, about 26.6 for 200 by 100 and about 75.1 for 80 by 300.
        drop->midAngle = std::atan2(box.y, box.x) * 180.0f / 3.14159265f;
        for (int b = 0; b < 4; ++b)
            for (int a = 30; a <= 60; ++a) {
                SCOPED_TRACE(testing::Message() << "box " << box.x << "x" << box.y << " corner " << b << " angle " << a);
                // The last argument is the distance along the ray as a fraction, with 1 at the far
                // edge. The call also sets endPoint, which is read below as the corner the ray
                // leaves from.
                const oc::Vec3 edge = drop->PathStart(a, b, 1.0f);
                const float e = 0.01f;
                // Stops at the first point outside the box, since the checks after it build on
                // this point.
                ASSERT_TRUE(edge.x > -e && edge.x < box.x + e && edge.z > -e && edge.z < box.y + e) << "inside";
                const bool onBorder = std::abs(edge.x) < e || std::abs(edge.x - box.x) < e || std::abs(edge.z) < e ||
                                      std::abs(edge.z - box.y) < e;
                EXPECT_TRUE(onBorder) << "u = 1 reaches the far edge";
                const oc::Vec3 corner = drop->endPoint;
                EXPECT_TRUE((corner.x == 0 || corner.x == box.x) && (corner.z == 0 || corner.z == box.y));
                // Half the fraction must give half the distance from the same corner.
                const oc::Vec3 mid = drop->PathStart(a, b, 0.5f);
                EXPECT_NEAR(glm::length(mid - corner), glm::length(edge - corner) * 0.5f, 0.01f);
                // The ray leaves the corner's side at a degrees.
                const oc::Vec3 dir = glm::normalize(edge - corner);
                // The smaller part of a unit direction is the sine of its angle to the nearer
                // axis. For 60 degrees the parts are 0.5 and 0.866, so side is 0.5 and off is 30.
                const float side = std::min(std::abs(dir.x), std::abs(dir.z));
                const float off = std::asin(side) * 180.0f / 3.14159265f;
                // Both angles are folded to 45 or less, because the corner decides which axis the
                // angle is counted from: 60 and 30 both compare as 30.
                EXPECT_NEAR(std::min(off, 90 - off), std::min<float>(a, 90 - a), 0.05f);
            }
    }
}

// The City with its arrival (or with the switch that skips it), on a fresh profile
// (preferences in memory).
template <bool SkipAllFlights>
class AirDropFixture : public ::testing::Test {
protected:
    static oc::EngineConfig Config() {
        oc::EngineConfig c = oc::test::ContentConfig();
        // Both variants set the switch one way or the other, so neither depends on what the shared
        // configuration holds.
        if (SkipAllFlights) c.switches.insert(AirDropSystem::kSkipAllFlights);
        else c.switches.erase(AirDropSystem::kSkipAllFlights);
        return c;
    }
    oc::Engine engine{Config()};
    AirDropSystem* drop = nullptr;
    ExtraStageManager* stage = nullptr;
    UIControl* hud = nullptr;
    ExtraPlayerControl* player = nullptr;

    void Load() {
        engine.scenes().LoadScene("City");
        engine.Step(1.0 / 30);  // built at the end of this frame
        drop = engine.world().FindObjectOfType<AirDropSystem>();
        stage = ExtraStageManager::Instance();
        ASSERT_NE(drop, nullptr);
        ASSERT_NE(stage, nullptr);
        hud = stage->UIControl.get();
        player = dynamic_cast<ExtraPlayerControl*>(stage->player.get());
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(player, nullptr);
        // The character trial and video offers come by themselves; this test times only the arrival.
        if (hud->characterTrialUI) hud->characterTrialUI->SetActive(false);
    }
    // Game seconds (the frame count follows the time scale, so a pause is skipped over).
    void StepGame(double seconds) {
        const double until = engine.time().time() + seconds;
        // A step adds 1/30 s times the time scale, so 3 s take about 90 steps at normal speed and
        // many more in slow motion. The cap ends the loop if game time hardly moves.
        for (int i = 0; i < 200000 && engine.time().time() < until; ++i) engine.Step(1.0 / 30);
    }
    void StepReal(double seconds) {
        // Counts frames whatever the time scale is: 5 s are 150 steps even while the stage is
        // paused.
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) engine.Step(1.0 / 30);
    }
    oc::Object* TutorialPanelObject() const {
        // The panel that is shown and hidden is the parent of the object the system points to.
        return drop->tutorialPanel ? &drop->tutorialPanel->transform().parent()->object() : nullptr;
    }
    oc::Camera* MainCamera() { return oc::Camera::mainOf(engine); }
};
using AirDropTest = AirDropFixture<false>;
using AirDropSkippedTest = AirDropFixture<true>;

TEST_F(AirDropTest, OnAFreshProfileThePlayerIsDroppedGlidesGetsARaceAndIsShownTheTour) {
    Load();
    engine.Step(1.0 / 30);
    ASSERT_TRUE(drop->plane);
    EXPECT_TRUE(drop->plane->activeSelf()) << "the plane shows";
    EXPECT_TRUE(drop->canDrop) << "on board";
    EXPECT_EQ(player->transform().parent(), &drop->plane->transform()) << "hanging under the plane";
    EXPECT_FALSE(hud->controlUI->activeSelf()) << "the HUD is hidden in flight";

    // Counted in frames because the drop itself slows game time.
    StepReal(0.2);
    EXPECT_FALSE(drop->canDrop) << "dropped as soon as no pop-up shows";
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_NEAR(engine.time().timeScale(), AirDropSystem::kDropTimeScale, 1e-9) << "slow motion";

    // Game time, so the slow motion has run out by the end of it and the scale is back to 1.
    StepGame(0.6);
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1);
    EXPECT_TRUE(player->isGliding());
    StepGame(1.3);
    EXPECT_TRUE(hud->controlUI->activeSelf());
    QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->current);
    EXPECT_EQ(quests->current->type, QuestType::Race) << "the first mission is a race";

    StepGame(0.4);
    oc::Object* panel = TutorialPanelObject();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf()) << "the tour starts with the tutorial panel";
    EXPECT_NEAR(engine.time().timeScale(), ExtraStageManager::kPausedTimeScale, 1e-9);
    // StepGame would barely advance here: the tour has set the paused time scale and keeps it
    // until the panel is dismissed.
    StepReal(5);
    EXPECT_TRUE(panel->activeSelf()) << "the tour waits for the player";
    panel->GetComponent<TutorialPanel>()->Dismiss();

    UIFocusUtility* focus = hud->uIFocusUtility.get();
    ASSERT_NE(focus, nullptr);
    // Only what can be pressed is spotlighted: not the minimap, the jump button.
    StepGame(3.2);
    EXPECT_FALSE(focus->lastFocusElement) << "the minimap cannot be pressed";
    StepGame(6);
    ASSERT_TRUE(focus->lastFocusElement);
    EXPECT_EQ(focus->lastFocusElement->target.get(), hud->jumpBtn.get()) << "then the jump button";
    // The key is written when the tour ends and not when it starts, so it must still be absent
    // while the jump button is lit.
    EXPECT_FALSE(engine.prefs().HasKey(AirDropSystem::kTutorialKey));
    StepGame(10.2);
    EXPECT_TRUE(engine.prefs().HasKey(AirDropSystem::kTutorialKey)) << "the tour was shown";
    // The far clip distance changes later than the tour's end, so it is checked once before and
    // once after the wait below.
    EXPECT_NE(MainCamera()->farClipPlane, AirDropSystem::kFarClip);
    StepGame(30.2);
    EXPECT_EQ(MainCamera()->farClipPlane, AirDropSystem::kFarClip);
}

TEST_F(AirDropTest, ALaterRunSkipsTheTourAndStillStartsWithARace) {
    // Has to come before Load, so that the arrival finds the tour already marked as shown.
    engine.prefs().SetInt(AirDropSystem::kTutorialKey, 1);
    Load();
    StepGame(3);
    QuestManager* quests = QuestManager::Instance();
    ASSERT_TRUE(quests && quests->current);
    EXPECT_EQ(quests->current->type, QuestType::Race);
    StepGame(2);
    EXPECT_FALSE(TutorialPanelObject()->activeSelf());
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1) << "nothing pauses the stage";
    // Brings the total to 33 s of game time, by which the far clip distance has been set without a
    // tour.
    StepGame(28);
    EXPECT_EQ(MainCamera()->farClipPlane, AirDropSystem::kFarClip);
}

TEST_F(AirDropTest, WhileAPopUpShowsThePlayerStaysOnBoardAndTheFlightsEndDropsThem) {
    Load();
    ASSERT_FALSE(hud->exclusiveElement.empty());
    oc::Object* popup = hud->exclusiveElement[0].get();
    ASSERT_NE(popup, nullptr);
    // A pop-up that stays up: activate its whole chain.
    for (oc::Transform* t = &popup->transform(); t; t = t->parent()) t->object().SetActive(true);
    StepGame(30);
    EXPECT_TRUE(drop->canDrop) << "still on board";
    // The flight ends somewhere between 30 and 61 s, and its end releases the player even though
    // the pop-up is still showing.
    StepGame(31);
    EXPECT_FALSE(drop->canDrop) << "the flight reached its corner";
    EXPECT_EQ(player->transform().parent(), nullptr);
    // Hides every exclusive element and not just the one raised above, since any that still shows
    // would hold the routine back. Entries may be null.
    for (const auto& e : hud->exclusiveElement)
        if (e) e->SetActive(false);
    StepGame(1);
    EXPECT_TRUE(player->isGliding()) << "the routine goes on once the pop-up is gone";
}

TEST_F(AirDropSkippedTest, TheSwitchLeavesThePlayerOnFootAtTheSpawn) {
    Load();
    StepGame(3);
    EXPECT_FALSE(drop->plane->activeSelf());
    EXPECT_EQ(player->transform().parent(), nullptr);
    // Compared within 1.5 m and not exactly, which leaves room for the character to settle during
    // the 3 s.
    EXPECT_LT(glm::length(player->transform().position() - stage->spawnPoint->transform().position()), 1.5f);
    EXPECT_FALSE(player->isGliding());
}

}  // namespace
