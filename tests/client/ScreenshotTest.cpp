#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>

#include <stb_image.h>

#include "apps/client/WindowClient.h"
#include "support/TempDir.h"

namespace {

struct Png {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Png(const std::string& file) { px = stbi_load(file.c_str(), &w, &h, nullptr, 4); }
    ~Png() { stbi_image_free(px); }
    const unsigned char* at(int x, int y) const { return px + (static_cast<std::size_t>(y) * w + x) * 4; }
};

// A screenshot session under the offscreen driver: seconds of game time at 30 frames a second,
// with nobody touching anything.
overcity::RunnerOptions Shot(const oc::test::TempDir& dir, double seconds, const char* file) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    overcity::RunnerOptions o;
    o.seconds = seconds;
    o.fps = 30;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.autopilot = "none";
    o.screenshot = dir / file;
    return o;
}

TEST(ScreenshotTest, TheMenuShowsItsTitleAndPlayButtonOverTheSky) {
    oc::test::TempDir dir;
    const overcity::RunnerOptions o = Shot(dir, 8, "menu.png");  // the loading screen has faded; nobody presses play
    oc::test::WriteText(dir / "data/prefs.json", R"({"agreeGDPR": 1})");
    ASSERT_EQ(overcity::client::RunWindow(o, {}), 0);
    Png png(o.screenshot.string());
    ASSERT_NE(png.px, nullptr);
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);
    // The play button sits at 20% of the height from the bottom, centred (280 x 93 pixels at
    // this size): a warm yellow.
    const unsigned char* play = png.at(512, 720 - 144);  // left of the label
    EXPECT_GT(play[0], 200);
    EXPECT_GT(play[1], 150);
    EXPECT_LT(play[2], 120);
    // The sky above: blue over red.
    const unsigned char* sky = png.at(20, 20);
    EXPECT_GT(sky[2], sky[0]);
}

}  // namespace

namespace {

TEST(ScreenshotTest, TheStageShowsTheCityThePlayerAndTheHudCounters) {
    oc::test::TempDir dir;
    overcity::RunnerOptions o = Shot(dir, 3, "city.png");
    o.startScene = "City";
    o.skipArrival = true;  // on foot at the spawn, the HUD up
    ASSERT_EQ(overcity::client::RunWindow(o, {}), 0);
    Png png(o.screenshot.string());
    ASSERT_NE(png.px, nullptr);
    // The money counter at the top right is green, the gem counter beside it purple.
    const unsigned char* money = png.at(1040, 30);  // right of the coin and the figures
    EXPECT_GT(money[1], money[0]);
    EXPECT_GT(money[1], money[2]);
    const unsigned char* gems = png.at(1240, 30);
    EXPECT_GT(gems[2], gems[1]);
    EXPECT_GT(gems[0], gems[1]);
    // The minimap frame at the top left shows the crossing below the player from above: the
    // grey road, not the sky the main view has behind it.
    const unsigned char* map = png.at(126, 135);  // the street north of the player
    EXPECT_LT(std::abs(map[0] - map[2]), 30);
    EXPECT_LT(map[0], 170);
    // The quest button sits below the minimap frame, at the left edge: an orange square of
    // 100 pixels at this size (150 of the HUD's 1920 x 1080), from x 27 to 127 and y 320 to 420.
    auto orange = [](const unsigned char* p) { return p[0] > 220 && p[1] > 110 && p[1] < 180 && p[2] < 60; };
    EXPECT_TRUE(orange(png.at(35, 412))) << "the button's lower left";
    EXPECT_TRUE(orange(png.at(120, 328))) << "the button's upper right";
    EXPECT_FALSE(orange(png.at(77, 312))) << "above it, below the minimap frame";
    EXPECT_FALSE(orange(png.at(135, 370))) << "beside it: the street";
    // The player (Char00: a red shirt) stands in the middle of the street.
    const unsigned char* body = png.at(566, 425);
    EXPECT_GT(body[0], 120);
    EXPECT_LT(body[2], 80);
}

}  // namespace

namespace {

TEST(ScreenshotTest, AFirstStartShowsTheConsentPopUpOverTheLoadingScreen) {
    oc::test::TempDir dir;
    const overcity::RunnerOptions o = Shot(dir, 2, "consent.png");  // nobody answers
    ASSERT_EQ(overcity::client::RunWindow(o, {}), 0);
    Png png(o.screenshot.string());
    ASSERT_NE(png.px, nullptr);
    // The agree button: left of centre, below the middle, green.
    const unsigned char* agree = png.at(360, 475);
    EXPECT_GT(agree[1], agree[0] + 40);
    EXPECT_GT(agree[1], agree[2] + 40);
    // The no-thanks button beside it is grey.
    const unsigned char* no = png.at(670, 475);
    EXPECT_LT(std::abs(no[0] - no[2]), 40);
}

}  // namespace

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/MainMenu.h"
#include "game/progression/CharacterSelectionUI.h"
#include "game/progression/CharacterSlotUI.h"

namespace {

TEST(ScreenshotTest, TheCharacterScreenShowsEachCharactersPicture) {
    oc::test::TempDir dir;
    const overcity::RunnerOptions o = Shot(dir, 10, "characters.png");
    oc::test::WriteText(dir / "data/prefs.json", R"({"agreeGDPR": 1})");
    // The screen opened once the menu is up; where the first slot's picture lands.
    bool opened = false;
    oc::Vec3 corners[4];
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        if (engine.time().time() < 7 || !MainMenu::Instance()) return;
        CharacterSelectionUI* screen = MainMenu::Instance()->CharacterSelectionUI.get();
        if (!screen || screen->slotList.empty()) return;
        if (!opened) screen->Open(ExtraDataManager::Instance()->CurrentModelID());
        opened = true;
        // Where it stands once the screen has slid in: the last frame's is the screenshot's.
        screen->slotList.front()->display->GetComponent<oc::RectTransform>()->GetWorldCorners(corners);
    };
    ASSERT_EQ(overcity::client::RunWindow(o, hooks), 0);
    ASSERT_TRUE(opened);
    Png png(o.screenshot.string());
    ASSERT_NE(png.px, nullptr);
    // UI pixels run up from the bottom; the picture's middle is the figure (Char00: red), its
    // corner the darkened backdrop.
    const int cx = static_cast<int>((corners[0].x + corners[2].x) * 0.5f), cy = static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
    ASSERT_TRUE(cx > 0 && cx < png.w && cy > 0 && cy < png.h) << cx << "," << cy;
    const unsigned char* figure = png.at(cx, png.h - cy);
    EXPECT_GT(figure[0], 150) << "red figure";
    EXPECT_LT(figure[2], 100);
    const unsigned char* backdrop = png.at(static_cast<int>(corners[0].x) + 3, png.h - static_cast<int>(corners[0].y) - 3);
    EXPECT_LT(backdrop[0], figure[0]) << "a darker backdrop";
}

}  // namespace
