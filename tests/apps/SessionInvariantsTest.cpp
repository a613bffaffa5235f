/*
 * Breaks the rules of a running City session on purpose and checks that the runner's invariant
 * checker reports each break under the right kind. A hook called before every frame counts the
 * frames and makes one change at each set frame, some of them allowed and some not. The session
 * then ends and its report is compared with that list. The same faults are run twice: once to the
 * end of the session, and once in strict mode, where the first break stops it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/core/ExtraDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "support/TempDir.h"

namespace {

using oc::test::ReadText;
using oc::test::TempDir;

// Starts in the City with no arrival, at 30 frames a second. The frame numbers below depend on
// that rate: frame 90 is 3 seconds in.
overcity::RunnerOptions CitySession(const std::filesystem::path& data, double seconds) {
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = seconds;
    o.fps = 30;
    o.dataDir = data;
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.startScene = "City";
    o.skipArrival = true;
    return o;
}

// Null while there is no stage, or when the stage's player is of another type. The hook runs on
// every frame, so it must cope with both.
ExtraPlayerControl* Player() {
    auto* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    return stage ? dynamic_cast<ExtraPlayerControl*>(stage->player.get()) : nullptr;
}

// Faults made by hand in the City at set frames, each one the checker must name.
overcity::SessionHooks Faults(long long& frame) {
    // The counter belongs to the caller and is captured by reference, so it must outlive the
    // session. It goes up before the player is looked for, which keeps it equal to the frame
    // number even when there is no player.
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&frame](oc::Engine& e) {
        ++frame;
        ExtraPlayerControl* p = Player();
        if (!p) return;
        oc::Transform& t = p->transform();
        if (frame == 60) p->PlaceAt(t.position() + oc::Vec3(60, 0, 0), t.rotation());  // a placement: fine
        // As far as the allowed move at frame 60, but set directly on the transform instead of
        // through PlaceAt, so nothing accounts for it.
        if (frame == 90) t.SetPosition(t.position() + oc::Vec3(0, 0, 60));            // a jump with no cause
        if (frame == 120) p->PlaceAt(t.position() + oc::Vec3(0, -30, 0), t.rotation());  // under the street
        if (frame == 150) p->PlaceAt({5000, 1, 5000}, t.rotation());                     // off the map
        if (frame == 180) {
            ExtraDataManager* profile = ExtraDataManager::Instance();
            profile->SetMoney(profile->Money() + 7);  // no cause
        }
        if (frame == 200) {
            oc::Object* a = e.world().CreateObject("A");
            oc::Object* b = e.world().CreateObject("B", &a->transform());
            // B is already a child of A, so this would close a loop. The attempt itself counts as
            // the break.
            a->transform().SetParent(&b->transform());  // refused with a warning
        }
        if (frame == 220) {
            // A screen whose answer lies outside its own root: the screen opened over it
            // blocks the root, not the answer, so two screens take input.
            auto button = [&e](const char* name) {
                // Created without a parent, so a button lies outside every screen's root until it
                // is moved under one. That is done for TopClose and not for LowClose.
                oc::Object* o = e.world().CreateObject(name);
                o->AddComponent<oc::RectTransform>()->SetSizeDelta({200, 80});
                return o->AddComponent<oc::Button>();
            };
            oc::Object* lowRoot = e.world().CreateObject("LowScreen");
            lowRoot->AddComponent<oc::RectTransform>();
            ScreenManager::Instance()->Open({"Low", lowRoot, false, {{"close", button("LowClose")}}});
            oc::Object* topRoot = e.world().CreateObject("TopScreen");
            topRoot->AddComponent<oc::RectTransform>();
            oc::Button* topClose = button("TopClose");
            topClose->transform().SetParent(&topRoot->transform());
            ScreenManager::Instance()->Open({"Top", topRoot, false, {{"close", topClose}}});
        }
    };
    return hooks;
}

TEST(SessionInvariantsTest, EachBrokenRuleIsReportedWithItsTimeAndTrace) {
    TempDir dir;
    long long frame = 0;
    overcity::SessionReport report;
    std::FILE* out = std::tmpfile();
    // 8 seconds make 240 frames, enough to pass the last fault at frame 220.
    ASSERT_EQ(overcity::RunHeadless(CitySession(dir / "data", 8), Faults(frame), out, stderr, &report), 0)
        << "without --strict a break is reported, not fatal";
    std::fclose(out);
    const auto& byKind = report.invariants["byKind"];
    EXPECT_EQ(byKind.value("teleport", 0), 1) << "the jump; placements are causes";
    EXPECT_EQ(byKind.value("below_ground", 0), 1);
    EXPECT_EQ(byKind.value("outside_world", 0), 1);
    EXPECT_EQ(byKind.value("ledger", 0), 1) << "money changed with no cause";
    EXPECT_EQ(byKind.value("hierarchy", 0), 1);
    EXPECT_EQ(byKind.value("inside_building", 0), 0);
    EXPECT_EQ(byKind.value("modal", 0), 1) << "two screens answered at once";
    ASSERT_FALSE(report.invariantLines.empty());
    // The list starts with the earliest break. The jump was made at frame 90, and 90 / 30 gives
    // the 3 seconds expected below.
    const auto& first = report.invariants["breaks"][0];
    EXPECT_EQ(first["kind"], "teleport");
    EXPECT_NEAR(first["t"].get<double>(), 3.0, 0.1);
    EXPECT_NE(first["trace"].get<std::string>().find(" at ("), std::string::npos);
    // The ledger file lists the change with no cause.
    EXPECT_NE(ReadText(dir / "data/ledger.jsonl").find("\"cause\":\"unspecified\""), std::string::npos);
}

TEST(SessionInvariantsTest, StrictEndsTheSessionAtTheFirstBreakWithStatusThree) {
    TempDir dir;
    long long frame = 0;
    auto o = CitySession(dir / "data", 8);
    o.strict = true;
    overcity::SessionReport report;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(overcity::RunHeadless(o, Faults(frame), out, err, &report), 3);
    std::fclose(out);
    std::fclose(err);
    // The faults from frame 120 on must not happen at all, so the count stays at one although the
    // hook holds more. The report is filled in even though the run ends with status 3.
    EXPECT_EQ(report.invariantBreaks, 1);
    EXPECT_NEAR(report.gameSeconds, 3.0, 0.1) << "stopped at the jump";
}

}  // namespace
