/*
 * Gathers what was played in a session: missions, deaths, returns to life, arrest levels, maps and
 * unlocks. Analytics events are only noted in reusable slots when they arrive, and AfterFrame
 * later adds them to the maps. AfterFrame also follows the current player, whose health events
 * report blows and deaths, and decides how a death ended. Results are complete only up to the last
 * AfterFrame, so it must run once more after the last event before anything is read.
 */
#include "apps/runner/SessionStats.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/services/AnalyticsEvents.h"
#include "platform/character/CharacterController.h"
#include "platform/character/HealthComponent.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/Services.h"

namespace overcity {

namespace {
// A value outside the four cases is reported as Race, so a new quest type needs its own case to be
// counted apart.
const char* CategoryName(QuestType t) {
    switch (t) {
        case QuestType::Race: return "Race";
        case QuestType::Heist: return "Heist";
        case QuestType::Fight: return "Fight";
        case QuestType::Boss: return "Boss";
    }
    return "Race";
}

// Null when there are no services or no local analytics client; callers must test it, and the
// session then goes without mission and unlock counts.
oc::LocalAnalyticsClient* Analytics() {
    return oc::Services::HaveInstance() ? oc::Services::Instance().localAnalytics() : nullptr;
}

// What dealt a blow, in words a designer reads: the sender's tag, else its name.
std::string BlowCause(const oc::DamageRecord& d) {
    // The sender may be missing, in which case the blow still gets a name to be counted under.
    const oc::Object* s = d.sender.get();
    if (!s) return "unknown";
    if (!s->tag().empty() && s->tag() != "Untagged") return s->tag();
    return s->name();
}
}  // namespace

SessionStats::SessionStats(oc::Engine& engine) : engine_(engine) {
    for (std::string* s : {&runningCategory_, &runningLine_}) s->reserve(kSeenNameRoom);
    // Makes the slots and their name buffers in advance by taking each once; setting the count
    // back to 0 keeps them for reuse, so noting an event seldom has to allocate.
    for (int i = 0; i < kSeenRoom; ++i) NextSeen();
    seenCount_ = 0;
    if (auto* a = Analytics()) analyticsToken_ = a->logged.Subscribe([this](const oc::AnalyticsEvent& e) { OnAnalytics(e); });
}

SessionStats::~SessionStats() {
    if (auto* a = Analytics(); a && analyticsToken_) a->logged.Unsubscribe(analyticsToken_);
    // The health component may be gone before this object; only a live one still has subscriptions
    // to end.
    if (oc::HealthComponent* h = health_.get()) {
        h->onReceiveDamage.Unsubscribe(damageToken_);
        h->onDead.Unsubscribe(deadToken_);
    }
}

void SessionStats::OnAnalytics(const oc::AnalyticsEvent& e) {
    const bool started = e.name == AnalyticsEvents::kMissionStarted, completed = e.name == AnalyticsEvents::kMissionComplete,
               failed = e.name == AnalyticsEvents::kMissionFailed;
    if (started || completed || failed) {
        const char* category = "unknown";
        std::string_view line = "unknown";
        // The event itself is used only for its kind; category and line come from the quest that
        // is current at this moment, or stay "unknown" without one.
        if (QuestManager::HaveInstance())
            if (QuestLine* q = QuestManager::Instance()->current.get()) {
                category = CategoryName(q->type);
                line = q->object().name();
            }
        Seen& s = NextSeen();
        s.unlock = false;
        s.started = started, s.completed = completed, s.failed = failed;
        s.category = category;
        s.name.assign(line);
        // The running line is remembered from its start to its result, so that AfterFrame can tell
        // a mission that was given up from one that ended with an event.
        if (started) runningCategory_.assign(category), runningLine_.assign(line);
        else runningCategory_.clear(), runningLine_.clear();
        return;
    }
    const std::string_view suffix = AnalyticsEvents::kUnlockedSuffix;
    // The name must be longer than the suffix, so that something is left to name the unlock.
    if (e.name.size() > suffix.size() && e.name.ends_with(suffix)) {
        Seen& s = NextSeen();
        s.unlock = true;
        s.name.assign(std::string_view(e.name).substr(0, e.name.size() - suffix.size()));
        // A negative value means no unlock yet; only the first one sets the time.
        if (firstUnlockAt < 0) firstUnlockAt = e.gameTime;
    }
}

// Hands out the next slot and adds one only when all are in use. A reused slot still holds its old
// contents, so the caller has to set every field that CountSeen will read for that kind of event.
SessionStats::Seen& SessionStats::NextSeen() {
    if (seenCount_ == seen_.size()) seen_.emplace_back().name.reserve(kSeenNameRoom);
    return seen_[seenCount_++];
}

void SessionStats::CountSeen() {
    for (std::size_t i = 0; i < seenCount_; ++i) {
        const Seen& s = seen_[i];
        if (s.unlock) {
            ++unlocks[s.name];
            continue;
        }
        // Each mission event goes into two tables, by category and by line. The flags add as 0 or
        // 1, so one event raises one of the three counts in each.
        for (MissionCounts* c : {&missionsByCategory[s.category], &missionsByLine[s.name]}) {
            c->started += s.started;
            c->completed += s.completed;
            c->failed += s.failed;
        }
    }
    // Only the count is reset; the slots and their strings stay for the next frame.
    seenCount_ = 0;
}

void SessionStats::WatchPlayer() {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    auto* player = stage ? dynamic_cast<ExtraPlayerControl*>(stage->player.get()) : nullptr;
    // Subscriptions change only with the player. The old component is released first, before the
    // tokens are overwritten by those of the new one.
    if (player == player_.get()) return;
    if (oc::HealthComponent* h = health_.get()) {
        h->onReceiveDamage.Unsubscribe(damageToken_);
        h->onDead.Unsubscribe(deadToken_);
    }
    player_ = player;
    health_ = nullptr;
    // A death of the former player is not carried over, so it ends as neither a revive nor a
    // respawn.
    dead_ = false;
    oc::CharacterController* cc = player ? player->characterController.get() : nullptr;
    oc::HealthComponent* h = cc ? cc->health.get() : nullptr;
    if (!h) return;
    health_ = h;
    damageToken_ = h->onReceiveDamage.Subscribe([this](const oc::DamageRecord& d) { lastBlow_ = BlowCause(d); });
    // The death is booked under the last blow noted. The placement count is kept so that
    // AfterFrame can see whether the player has been placed anew since.
    deadToken_ = h->onDead.Subscribe([this](oc::Object*) {
        ++deathsByCause[lastBlow_];
        dead_ = true;
        placementsAtDeath_ = player_ ? player_->placements : 0;
    });
}

void SessionStats::AfterFrame() {
    CountSeen();
    WatchPlayer();
    if (player_) {
        const std::string& scene = engine_.scenes().activeSceneName();
        // Only repeats in a row are dropped: going from A to B and back gives A, B, A.
        if (maps.empty() || maps.back() != scene) maps.push_back(scene);
    }
    // The first frame with health again after a death settles how it ended, and clearing dead_
    // makes sure it is settled once.
    if (ExtraPlayerControl* p = player_.get(); p && dead_ && p->CurrentHealth() > 0) {
        dead_ = false;
        // Giving up places the player at the spawn; a video heals it where it fell.
        if (p->placements != placementsAtDeath_) {
            // With 4 placements at death, 5 now means a respawn, while 4 still means a revive on
            // the spot.
            ++respawns;
            // Giving up stops the running line without a result.
            if (!runningLine_.empty() && !(QuestManager::HaveInstance() && QuestManager::Instance()->current &&
                                           QuestManager::Instance()->current->isActivated)) {
                // Reached only if a started line has had no result and no quest is active now.
                // Clearing the names keeps the same line from being counted as stopped again at a
                // later respawn.
                ++missionsByCategory[runningCategory_].stopped;
                ++missionsByLine[runningLine_].stopped;
                runningCategory_.clear(), runningLine_.clear();
            }
        } else {
            ++revives;
        }
        // A later death must not be blamed on a blow from the life before.
        lastBlow_ = "unknown";
    }
    if (LawEnforcer* law = oc::SceneSingleton<LawEnforcer>::HaveInstance() ? LawEnforcer::Instance() : nullptr) {
        const int level = std::max(0, LawEnforcer::Level(law->ArrestGauge()));
        // Every level passed on the way up counts: a rise from 1 to 3 in one frame adds one to 2
        // and one to 3. After a fall the lower levels count again when they are regained.
        for (int l = arrestLevel_ + 1; l <= level; ++l) ++arrestLevelsReached[l];
        arrestLevel_ = level;
        maxArrestLevel = std::max(maxArrestLevel, level);
    } else {
        // Without a law enforcer the level starts over from 0, while the maximum of the session
        // stays.
        arrestLevel_ = 0;
    }
}

int SessionStats::missionsCompleted() const {
    int n = 0;
    // Summing one table is enough, as the table by line holds the same missions again.
    for (const auto& [k, c] : missionsByCategory) n += c.completed;
    return n;
}

namespace {
nlohmann::ordered_json CountsJson(const std::map<std::string, MissionCounts>& m) {
    // Starting from an explicit object makes an empty table come out as {} and not as null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, c] : m)
        j[k] = {{"started", c.started}, {"completed", c.completed}, {"failed", c.failed}, {"stopped", c.stopped}};
    return j;
}
}  // namespace

nlohmann::ordered_json SessionStats::ToJson() const {
    nlohmann::ordered_json j;
    j["missionsByCategory"] = CountsJson(missionsByCategory);
    j["missionsByLine"] = CountsJson(missionsByLine);
    j["deathsByCause"] = deathsByCause;
    j["revives"] = revives;
    j["respawns"] = respawns;
    j["maxArrestLevel"] = maxArrestLevel;
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    // JSON keys are strings, so the level numbers are converted.
    for (const auto& [l, n] : arrestLevelsReached) levels[std::to_string(l)] = n;
    j["arrestLevelsReached"] = levels;
    j["maps"] = maps;
    j["unlocks"] = unlocks;
    // Stays negative when nothing was unlocked, which a reader has to take as "none".
    j["firstUnlockAt"] = firstUnlockAt;
    return j;
}

std::string SessionStats::ToText() const {
    std::string s = "  missions   ";
    if (missionsByCategory.empty()) s += " none";
    for (const auto& [k, c] : missionsByCategory)
        s += fmt::format(" {} {}/{}/{}/{}", k, c.started, c.completed, c.failed, c.stopped);
    s += " (started/completed/failed/stopped by giving up)\n";
    s += fmt::format("  deaths      {}", deathsByCause.empty() ? " none" : "");
    for (const auto& [k, n] : deathsByCause) s += fmt::format(" {} x{}", k, n);
    s += fmt::format("; revives {}, respawns {}; arrest level up to {}\n", revives, respawns, maxArrestLevel);
    if (!maps.empty()) {
        s += "  maps       ";
        for (std::size_t i = 0; i < maps.size(); ++i) s += (i ? " > " : " ") + maps[i];
        s += "\n";
    }
    if (!unlocks.empty()) {
        s += "  unlocks    ";
        // Prints the names alone; how often each was unlocked is found only in the JSON.
        for (const auto& [k, n] : unlocks) s += fmt::format(" {}", k);
        s += "\n";
    }
    return s;
}

}  // namespace overcity
