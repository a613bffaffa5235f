/*
 * Runs one game session from boot to exit status, stepping the engine by a fixed time per frame.
 * RunHeadless prepares the data directory, builds the engine, boots through BootSession, then
 * loops: input, engine step, checks and statistics, stop conditions. After the loop the observers'
 * results flow into one SessionReport, printed and, on request, written as JSON. The order
 * matters: settings go in before the first scene loads, and money and gems are read before
 * FillPlayReport reconciles the ledger against them.
 */
#include "apps/runner/HeadlessRunner.h"

#include "apps/runner/AnalyticsTally.h"
#include "apps/runner/Autopilot.h"
#include "apps/runner/FrameCostHistogram.h"
#include "apps/runner/SessionInvariants.h"
#include "apps/runner/SessionStats.h"
#include "apps/runner/StallWatch.h"
#include "engine/core/Singletons.h"
#include "game/core/ExtraDataManager.h"
#include "game/population/AIContoller.h"
#include "game/world_events/AirDropSystem.h"
#include "platform/services/Services.h"

#include <chrono>

#include <fmt/format.h>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/scenes/SceneManager.h"

namespace overcity {

namespace {

using Clock = std::chrono::steady_clock;

// Shows progress in one of two ways: a terminal gets a bar redrawn in place, while a file or pipe
// gets one line for each new tenth, so that logs stay short.
class Progress {
public:
    Progress(std::FILE* out, double total) : out_(out), total_(total), tty_(isatty(fileno(out)) != 0) {}
    void Update(double done, bool force = false) {
        // A total of zero counts as complete instead of dividing by zero, and the cap keeps a last
        // frame that overshoots from making the bar longer than its width.
        const double fraction = total_ > 0 ? std::min(done / total_, 1.0) : 1.0;
        if (tty_) {
            const auto now = Clock::now();
            // At most ten draws a second, since frames can run far faster than that; force lets
            // the last draw through.
            if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
            lastDraw_ = now;
            // Both values round down: 15 of 60 seconds is 0.25, which gives 7 of 30 marks and 25%.
            const int width = 30, filled = static_cast<int>(fraction * width);
            std::fprintf(out_, "\r[%s%s] %3d%%  %.1f / %.0f game s", std::string(filled, '#').c_str(),
                         std::string(width - filled, ' ').c_str(), static_cast<int>(fraction * 100), done, total_);
            // The bar ends without a newline, so buffered output might not appear until flushed.
            std::fflush(out_);
        } else {
            // 15 of 60 seconds gives tenth 2, printed as 20%. Starting from 0 means no line for
            // 0%, and a jump over several tenths prints just the latest.
            const int tenth = static_cast<int>(fraction * 10);
            if (tenth > lastTenth_) {
                lastTenth_ = tenth;
                std::fprintf(out_, "progress: %d%% (%.1f of %.0f game seconds)\n", tenth * 10, done, total_);
            }
        }
    }
    void Finish() {
        Update(total_, true);
        if (tty_) std::fprintf(out_, "\n");
    }

private:
    std::FILE* out_;
    double total_;
    bool tty_;
    Clock::time_point lastDraw_{};
    int lastTenth_ = 0;
};

}  // namespace

void FillPlayReport(SessionReport& report, const SessionInvariants& invariants, const SessionStats& stats) {
    report.activity = stats.ToJson();
    // The first money or gems paid for something to keep (balance: time to the first purchase).
    double firstPurchase = -1;
    // The first matching entry in ledger order decides; without one the value stays -1, which a
    // real game time cannot be mistaken for.
    for (const auto& e : invariants.ledger().entries())
        if (e.delta < 0 && (e.cause == CurrencyCause::ShopPurchase || e.cause == CurrencyCause::Unlock)) {
            firstPurchase = e.gameTime;
            break;
        }
    report.activity["firstPurchaseAt"] = firstPurchase;
    report.activityText = stats.ToText();
    const auto& ledger = invariants.ledger();
    // The summary takes the report's closing money and gems, so the caller must have set them by
    // now.
    if (ledger.started()) report.ledger = ledger.Summary(report.money, report.gems);
    report.invariantBreaks = invariants.total();
    report.invariants = invariants.ToJson();
    for (const auto& b : invariants.breaks())
        report.invariantLines.push_back(fmt::format("{:.1f} s {}: {} [{}]", b.gameTime, b.kind, b.detail, b.trace));
}

oc::EngineConfig SessionConfig(const RunnerOptions& options) {
    oc::EngineConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    config.contentDir = options.contentDir;
    if (options.skipArrival) config.switches.insert(AirDropSystem::kSkipAllFlights);
    return config;
}

bool BootSession(oc::Engine& engine, const RunnerOptions& options, const SessionHooks& hooks, std::string* error) {
    // Checked before anything is installed or loaded. A boot hook takes precedence, so the start
    // scene is then not checked at all.
    if (!hooks.boot && !options.startScene.empty() && !engine.scenes().HasScene(options.startScene)) {
        if (error) *error = "--start-scene \"" + options.startScene + "\" is not a scene of the content";
        return false;
    }
    oc::ServiceSettings settings = oc::Services::SettingsFromContent(engine);
    // Resolved against the current directory now, so a later change of directory cannot redirect
    // it.
    if (!options.remoteConfig.empty()) settings.remoteConfig.serverFile = std::filesystem::absolute(options.remoteConfig).string();
    settings.ads.fillRate = options.ads.fill;
    settings.ads.watchToEnd = options.ads.watch;
    settings.network.reachable = options.ads.network;
    // A session's log lines and reports repeat exactly: the services' clock starts at a fixed
    // moment instead of the machine's.
    if (options.headless && settings.remoteConfig.clockStart == 0) settings.remoteConfig.clockStart = 1.8e9;
    // Installed before the scene loads, so objects that start with it already find the services.
    oc::Services::Install(engine, settings);
    // Set on the template, so that the profile's first wait already uses it.
    if (options.autosaveSeconds > 0)
        if (oc::Object* t = engine.assets().LoadTemplate(ExtraDataManager::kTemplateAddress))
            if (auto* profile = t->GetComponent<ExtraDataManager>()) profile->autosaveSeconds = options.autosaveSeconds;
    if (hooks.boot) hooks.boot(engine);
    else if (!options.startScene.empty()) engine.scenes().LoadScene(options.startScene);
    else engine.scenes().LoadScene(0);
    return true;
}

int RunHeadless(const RunnerOptions& options, const SessionHooks& hooks, std::FILE* out, std::FILE* err,
                SessionReport* reportOut) {
    std::string error;
    if (!PrepareDataDir(options.dataDir, error)) {
        std::fprintf(err, "overcity: %s\n", error.c_str());
        return 2;
    }
    oc::EngineConfig config = SessionConfig(options);
    config.stderrLevel = oc::LogLevel::Warning;
    oc::Engine engine(config);
    // Set before boot, so the first scene already sees this day; a text that does not parse leaves
    // the clock alone.
    if (auto day = oc::CivilDate::ParseShortDate(options.day)) engine.time().wallClock().SetToday(*day);
    if (!engine.assets().errors().empty()) {
        std::fprintf(err, "overcity: the content in %s has %zu error(s); the first: %s\n",
                     options.contentDir.string().c_str(), engine.assets().errors().size(),
                     engine.assets().errors().front().c_str());
        return 2;
    }
    if (!BootSession(engine, options, hooks, &error)) {
        std::fprintf(err, "overcity: %s\n", error.c_str());
        return 2;
    }

    // At 30 fps a step is 1/30 s, however long the frame really took; fps must be above zero.
    const double dt = 1.0 / options.fps;
    Autopilot autopilot(options.autopilot, options.seed, options.watch);
    // The checker and the statistics are given the engine, and being declared after it they are
    // destroyed before it.
    SessionInvariants invariants(engine);
    SessionStats stats(engine);
    AnalyticsTally tally;
    // Pop-ups slow game time to a crawl; a pause nobody answers, or a session that needs far
    // more frames than its game time, is stopped and reported as stalled.
    const long long maxFrames = StallWatch::FrameCap(options.seconds, options.fps);
    StallWatch stall;
    FrameCostHistogram costs;
    Progress progress(out, options.seconds);
    const auto start = Clock::now();
    long long frames = 0;
    // The small tolerance absorbs rounding in the summed steps: 60 s at 30 fps could otherwise
    // take 1801 frames instead of 1800.
    while (engine.time().time() < options.seconds - 1e-9 && frames < maxFrames) {
        const auto t0 = Clock::now();
        // The hook replaces the autopilot for the whole session; the two never both feed input.
        if (hooks.beforeFrame) hooks.beforeFrame(engine);
        else autopilot.BeforeFrame(engine);
        engine.Step(dt);
        invariants.AfterFrame();
        stats.AfterFrame();
        // The cost covers input, step, checks and statistics, but not drawing the progress.
        costs.Add(std::chrono::duration<double>(Clock::now() - t0).count());
        ++frames;
        progress.Update(engine.time().time());
        if (stall.Check(engine)) break;
        if (options.strict && invariants.broken()) break;
        if (hooks.done && hooks.done(engine)) break;
    }
    // Reaching the cap counts as a stall only if game time is still short; a session that gets
    // there on its last allowed frame is complete.
    if (!stall.stalled() && frames >= maxFrames && engine.time().time() < options.seconds - 1e-9)
        stall.FrameCapReached(engine, frames);
    // A stalled run just ends the bar's line, as Finish would draw it full.
    if (stall.stalled()) std::fputc('\n', out);
    else progress.Finish();
    // Comes before the report and the strict test, so both read the final state.
    invariants.Finish();

    SessionReport report;
    report.seed = options.seed;
    report.scene = engine.scenes().activeSceneName();
    report.gameSeconds = engine.time().time();
    report.frames = frames;
    report.simulatedSeconds = engine.time().realTime();
    // Counted from just before the first frame, so boot time is left out.
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    report.SetFrameCosts(costs);
    if (oc::TemplateSingleton<ExtraDataManager>::HaveInstance()) {
        report.money = ExtraDataManager::Instance()->Money();
        report.gems = ExtraDataManager::Instance()->Gem();
        report.savesWritten = ExtraDataManager::Instance()->savesWritten;
    }
    report.analyticsEvents = tally.events;
    report.ads = tally.ads;
    if (AIContoller* population = AIContoller::manager()) {
        report.havePopulation = true;
        report.humansSpawned = population->stats.humansSpawned;
        report.humansReused = population->stats.humansReused;
        report.humansRecycled = population->stats.humansRecycled;
        report.humansLive = population->currentHumans();
        report.vehiclesSpawned = population->stats.vehiclesSpawned;
        report.vehiclesReused = population->stats.vehiclesReused;
    }
    FillPlayReport(report, invariants, stats);
    report.stalled = stall.stalled();
    report.stallReason = stall.reason();
    // Runs after the other fields are filled, so the hook can override them, and before output, so
    // text and JSON both show its changes.
    if (hooks.fillReport) hooks.fillReport(engine, report);
    std::fputs(report.ToText().c_str(), out);
    // A failed report write ends the run with 2 at once, whereas a failed ledger write below only
    // prints a message.
    if (!options.report.empty() &&
        !oc::WriteFileAtomically(options.report, report.ToJson().dump(2) + "\n", &error)) {
        std::fprintf(err, "overcity: report not written: %s\n", error.c_str());
        return 2;
    }
    if (!options.dataDir.empty() &&
        !oc::WriteFileAtomically(options.dataDir / "ledger.jsonl", invariants.ledger().ToJsonLines(), &error))
        std::fprintf(err, "overcity: ledger not written: %s\n", error.c_str());
    // Copied before the exits with 3, so a caller can still examine a stalled or broken session.
    if (reportOut) *reportOut = report;
    if (report.stalled) {
        std::fprintf(err, "overcity: stalled: %s\n", report.stallReason.c_str());
        return 3;
    }
    // Without strict, broken invariants appear in the report but the status stays 0.
    if (options.strict && invariants.broken()) {
        std::fprintf(err, "overcity: %d session invariant(s) broken\n", invariants.total());
        return 3;
    }
    return 0;
}

}  // namespace overcity
