#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <stb_image.h>

#include "apps/client/WindowClient.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestUIControl.h"
#include "platform/vehicle/DrivingPedal.h"
#include "support/TempDir.h"

namespace {

struct Png {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Png(const std::string& file) { px = stbi_load(file.c_str(), &w, &h, nullptr, 4); }
    ~Png() { stbi_image_free(px); }
    // x, y: UI pixels (from the bottom-left).
    const unsigned char* ui(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        return px + (static_cast<std::size_t>(iy) * w + ix) * 4;
    }
};

// The first city on foot at the spawn, offscreen; with OVERCITY_SHOT_DIR set the picture stays there.
overcity::RunnerOptions CityShot(const oc::test::TempDir& dir, double seconds, const std::string& file) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    overcity::RunnerOptions o;
    o.seconds = seconds;
    o.fps = 30;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.autopilot = "none";
    o.startScene = "City";
    o.skipArrival = true;
    const char* keep = std::getenv("OVERCITY_SHOT_DIR");
    o.screenshot = keep ? std::filesystem::path(keep) / file : dir / file;
    return o;
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const oc::Component& c) {
    const auto* rect = c.GetComponent<oc::RectTransform>();
    if (!rect) return {};
    oc::Vec3 k[4];
    rect->GetWorldCorners(k);
    return {k[0].x, k[0].y, k[2].x, k[2].y};
}

bool IsUnder(const oc::Object& o, const oc::Object& root) {
    for (const oc::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

// What tells a player what a control does: an icon (a glyph, or a drawn picture on a child) or
// a text, anywhere under it (hidden parts count: they show with the control).
bool HasMark(const oc::Object& control) {
    std::vector<oc::Image*> images;
    control.GetComponentsInChildren(images, true);
    for (const oc::Image* i : images)
        if (i->sprite && (!i->sprite->glyph.empty() || (!i->sprite->shapes.empty() && &i->object() != &control &&
                                                          i->sprite->shapes.size() > 2)))
            return true;
    std::vector<oc::Label*> labels;
    control.GetComponentsInChildren(labels, true);
    for (const oc::Label* l : labels)
        if (!l->text().empty()) return true;
    return false;
}

TEST(HudLookTest, EveryControlOfTheStageHudShowsAnIconOrAText) {
    oc::test::TempDir dir;
    overcity::RunnerOptions o = CityShot(dir, 2, "hud.png");
    std::vector<std::string> blank, empty;
    Box jump;
    bool seen = false;
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        if (engine.time().time() < 1.9 || seen) return;
        ExtraStageManager* stage = ExtraStageManager::Instance();
        if (!stage || !stage->UIControl) return;
        seen = true;
        const oc::Object& hud = stage->UIControl->object();
        // The on-screen controls (the screens' buttons carry texts; their pictures come with offers).
        std::vector<oc::Button*> buttons;
        for (const char* part : {"Controls", "VehicleControls", "PauseMenu/PauseBtn", "QuestUI/QuestBtn", "Currency"})
            if (const oc::Transform* t = hud.transform().Find(part)) t->object().GetComponentsInChildren(buttons, true);
        for (const oc::Button* b : buttons)
            if (!HasMark(b->object())) blank.push_back(b->object().name());
        std::vector<oc::DrivingPedal*> pedals;
        hud.GetComponentsInChildren(pedals, true);
        EXPECT_GE(pedals.size(), 5u) << "steering, throttle, brake and hand brake";
        for (const oc::DrivingPedal* p : pedals)
            if (!HasMark(p->object())) blank.push_back(p->object().name());
        // No empty translucent panel: a see-through plain rectangle with nothing on it.
        std::vector<oc::Image*> images;
        hud.GetComponentsInChildren(images);
        for (const oc::Image* i : images) {
            const Box b = BoxOf(*i);
            const float area = (b.x1 - b.x0) * (b.y1 - b.y0), alpha = i->EffectiveColor().a;
            if (i->sprite || alpha < 0.05f || alpha > 0.9f || area < 1280 * 720 * 0.01f) continue;
            if (i->type == oc::Image::Type::Filled && i->fillAmount() <= 0) continue;  // draws nothing
            std::vector<oc::Graphic*> inside;
            i->object().GetComponentsInChildren(inside);
            if (inside.size() <= 1 && !i->object().GetComponent<oc::Button>()) empty.push_back(i->object().name());
        }
        if (const oc::Transform* j = hud.transform().Find("Controls/RightHand/JumpBtn"))
            jump = BoxOf(*j->object().GetComponent<oc::RectTransform>());
    };
    ASSERT_EQ(overcity::client::RunWindow(o, hooks), 0);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(blank.empty()) << "controls with neither icon nor text: " << ::testing::PrintToString(blank);
    EXPECT_TRUE(empty.empty()) << "empty translucent panels: " << ::testing::PrintToString(empty);

    // The jump button's arrow is drawn: bright pixels down its middle, the dark disc beside it.
    Png png(o.screenshot.string());
    ASSERT_NE(png.px, nullptr);
    ASSERT_GT(jump.x1 - jump.x0, 20);
    const float cx = (jump.x0 + jump.x1) * 0.5f, cy = (jump.y0 + jump.y1) * 0.5f, r = (jump.x1 - jump.x0) * 0.5f;
    // (It may be dimmed by its cover while the jump is not ready.)
    const int side = png.ui(cx - r * 0.6f, cy - r * 0.3f)[0];
    int bright = 0;
    for (float y = cy - r * 0.5f; y <= cy + r * 0.5f; y += 1) bright += png.ui(cx, y)[0] > side + 40 ? 1 : 0;
    EXPECT_GT(bright, static_cast<int>(r * 0.4f)) << "the arrow's stem over the disc (" << side << ")";
}

// Opens a screen once the stage runs (open() is called every frame until it says it did),
// waits while it shows (screens pause the stage: counted in frames, not game time), then
// checks every text of the screen, in the order the client draws, against everything drawn
// after it that is not the screen's. seen() is called on the checked frame, picture() with its
// screenshot.
struct ScreenCheck {
    int texts = 0;
    std::vector<std::string> covered, over;
    bool clicked = false, opened = false;
};

using Opener = std::function<bool(oc::Engine&, const oc::Object& hud)>;

// Taps the HUD button at buttonPath.
Opener TapOn(const char* buttonPath) {
    return [buttonPath](oc::Engine& engine, const oc::Object& hud) {
        const oc::Transform* button = hud.transform().Find(buttonPath);
        if (!button) return false;
        const Box b = BoxOf(*button->object().GetComponent<oc::RectTransform>());
        return engine.system<oc::UISystem>()->ClickAt({(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f});
    };
}

ScreenCheck OpenAndCheck(const std::string& file, const Opener& open, const char* screenPath, const char* backdropPath,
                         int framesToWait = 40, const std::function<void(const oc::Object& hud)>& seen = {},
                         const std::function<void(const Png&)>& picture = {}) {
    oc::test::TempDir dir;
    overcity::RunnerOptions o = CityShot(dir, 4, file);
    ScreenCheck check;
    int framesOpen = 0;
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        ExtraStageManager* stage = ExtraStageManager::Instance();
        if (!stage || !stage->UIControl) return;
        const oc::Object& hud = stage->UIControl->object();
        const oc::Transform* screen = hud.transform().Find(screenPath);
        const oc::Transform* backdrop = hud.transform().Find(backdropPath);
        if (!screen) return;
        if (!check.clicked && engine.time().time() > 1.5) check.clicked = open(engine, hud);
        if (!check.clicked || !screen->object().activeInHierarchy() || ++framesOpen < framesToWait) return;
        check.opened = true;
        if (seen) seen(hud);
        std::vector<oc::Graphic*> order;
        engine.system<oc::UISystem>()->CollectDrawOrder(order);
        check.covered.clear();
        check.over.clear();
        check.texts = 0;
        // Nothing of the HUD outside the screen is drawn over the screen's backdrop.
        bool started = false;
        for (const oc::Graphic* g : order) {
            const bool mine = IsUnder(g->object(), backdrop ? backdrop->object() : screen->object());
            if (mine) started = true;
            else if (started && !IsUnder(g->object(), screen->object()) && g->EffectiveColor().a > 0.05f &&
                     IsUnder(g->object(), hud))
                check.over.push_back(g->object().name());
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto* label = dynamic_cast<const oc::Label*>(order[i]);
            if (!label || label->text().empty() || !IsUnder(label->object(), screen->object())) continue;
            const Box box = BoxOf(*label);
            if (box.x1 - box.x0 < 1 || box.y1 - box.y0 < 1) continue;
            ++check.texts;
            for (std::size_t k = i + 1; k < order.size(); ++k)
                if (!IsUnder(order[k]->object(), screen->object()) && order[k]->EffectiveColor().a > 0.05f &&
                    BoxOf(*order[k]).Overlaps(box))
                    check.covered.push_back(label->object().name() + " under " + order[k]->object().name());
        }
    };
    hooks.finished = [&](oc::Engine&) { return framesOpen >= framesToWait; };
    EXPECT_EQ(overcity::client::RunWindow(o, hooks), 0);
    if (picture) picture(Png(o.screenshot.string()));
    return check;
}

TEST(HudLookTest, TheMissionChoiceAndTheShopAreDrawnOverTheControlsWithTheirTextsUncovered) {
    const struct {
        const char* file;
        const char* button;
        const char* screen;
        const char* backdrop;
    } screens[] = {{"quests.png", "QuestUI/QuestBtn", "QuestUI/Selection", "QuestUI/Selection"},
                   {"shop.png", "Currency/ShopBtn", "Shop/Panel", "Shop/Background"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        const ScreenCheck check = OpenAndCheck(s.file, TapOn(s.button), s.screen, s.backdrop);
        ASSERT_TRUE(check.clicked) << "the button takes the tap";
        ASSERT_TRUE(check.opened);
        EXPECT_GT(check.texts, 4) << "the screen is open with its texts";
        EXPECT_TRUE(check.covered.empty()) << ::testing::PrintToString(check.covered);
        EXPECT_TRUE(check.over.empty()) << "drawn over the screen's backdrop: " << ::testing::PrintToString(check.over);
    }
}

// The mission result sits among the quest HUD's widgets, which come before the on-screen
// controls in the HUD; opening it raises its panel over them (the screens' owner does), so its
// reward panels cover the ability buttons behind them.
TEST(HudLookTest, TheMissionResultIsDrawnOverTheControls) {
    Box money, gems, laser, shot;
    bool pictured = false;
    unsigned char green[4] = {}, purple[4] = {};
    auto middle = [](const Box& a, const Box& b) {
        return std::pair{(std::max(a.x0, b.x0) + std::min(a.x1, b.x1)) * 0.5f, (std::max(a.y0, b.y0) + std::min(a.y1, b.y1)) * 0.5f};
    };
    const ScreenCheck check = OpenAndCheck(
        "result.png",
        [](oc::Engine&, const oc::Object& hud) {
            const oc::Transform* result = hud.transform().Find("QuestUI/Result");
            QuestResultUI* ui = result ? result->object().GetComponent<QuestResultUI>() : nullptr;
            if (!ui) return false;
            ui->Active(1234, 5);
            return true;
        },
        "QuestUI/Result", "QuestUI/Result", 45,
        [&](const oc::Object& hud) {
            auto box = [&](const char* path) {
                const oc::Transform* t = hud.transform().Find(path);
                return t ? BoxOf(*t->object().GetComponent<oc::RectTransform>()) : Box{};
            };
            money = box("QuestUI/Result/Reward/Money");
            gems = box("QuestUI/Result/Reward/Gem");
            laser = box("Controls/RightHand/Ability3Button");
            shot = box("Controls/RightHand/Ability4Button");
        },
        [&](const Png& png) {
            if (!png.px) return;
            pictured = true;
            const auto [mx, my] = middle(money, laser);
            std::copy_n(png.ui(mx, my), 4, green);
            const auto [gx, gy] = middle(gems, shot);
            std::copy_n(png.ui(gx, gy), 4, purple);
        });
    ASSERT_TRUE(check.opened);
    EXPECT_GT(check.texts, 2) << "the title and the two rewards";
    EXPECT_TRUE(check.covered.empty()) << ::testing::PrintToString(check.covered);
    EXPECT_TRUE(check.over.empty()) << "drawn over the result: " << ::testing::PrintToString(check.over);

    // Where a reward panel lies over an ability button, the picture shows the panel's colour.
    ASSERT_TRUE(pictured);
    ASSERT_TRUE(money.Overlaps(laser)) << "the layout changed: find another button behind the money panel";
    ASSERT_TRUE(gems.Overlaps(shot)) << "the layout changed: find another button behind the gem panel";
    EXPECT_GT(green[1], green[0] + 40) << "the money panel's green over the laser button";
    EXPECT_GT(green[1], green[2] + 40);
    EXPECT_GT(purple[0], purple[1] + 30) << "the gem panel's purple over the power-shot button";
    EXPECT_GT(purple[2], purple[1] + 30);
}

}  // namespace
