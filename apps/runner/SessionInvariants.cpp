/*
 * Watches a running session for states that must not occur and records each as a counted break
 * with a short trace. AfterFrame drives the checks of time, player and screens, while hierarchy
 * and ledger breaks arrive through callbacks from the log and the profile. The player and screen
 * checks remember their last outcome, so a lasting problem is recorded when it starts and not
 * again on each frame. Finish compares the ledger with the final balances and must run before
 * ToJson for its breaks to show there.
 */
#include "apps/runner/SessionInvariants.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singletons.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/world_events/AirDropSystem.h"

namespace overcity {

namespace {
constexpr const char* kHierarchyWarning = "cannot become a child of its own descendant";
constexpr std::size_t kTraceFrames = 8;
}  // namespace

SessionInvariants::SessionInvariants(oc::Engine& engine) : engine_(engine) {
    // The callback captures this, so the sink must be removed before the object goes, which the
    // destructor does.
    sink_ = engine_.log().AddSink([this](const oc::LogLine& line) {
        if (line.level >= oc::LogLevel::Warning && line.text.find(kHierarchyWarning) != std::string::npos)
            Break("hierarchy", line.text);
    });
}

SessionInvariants::~SessionInvariants() {
    engine_.log().RemoveSink(sink_);
    if (ExtraDataManager* p = profile_.get(); p && ledgerToken_) p->BalanceChanged.Unsubscribe(ledgerToken_);
}

void SessionInvariants::Break(std::string kind, std::string detail) {
    // The counters rise even when the list is full: 60 breaks give a total of 60 and 50 kept
    // entries, the earliest ones. The count by kind has to come before kind is moved into the
    // entry.
    ++total_;
    ++counts_[kind];
    if (breaks_.size() >= kKeptBreaks) return;
    breaks_.push_back({engine_.time().time(), std::move(kind), std::move(detail), Trace()});
}

std::string SessionInvariants::Trace() const {
    std::string s;
    for (const auto& p : samples_)
        s += fmt::format("{}t {:.2f} at ({:.1f}, {:.1f}, {:.1f}) health {:.0f}", s.empty() ? "" : "; ", p.t, p.pos.x,
                         p.pos.y, p.pos.z, p.health);
    return s;
}

void SessionInvariants::WatchProfile() {
    // Called every frame because the profile may not exist yet when the session starts; once one
    // is held, nothing more is done.
    if (profile_ || !oc::TemplateSingleton<ExtraDataManager>::HaveInstance()) return;
    ExtraDataManager* p = ExtraDataManager::Instance();
    profile_ = p;
    // The opening balances are taken before subscribing, so changes made earlier are already part
    // of them and each later change is measured from a known start.
    ledger_.Start(p->Money(), p->Gem());
    ledgerToken_ = p->BalanceChanged.Subscribe([this](Currency c, int delta, int balance, CurrencyCause cause) {
        std::string problem = ledger_.Record(
            {engine_.time().time(), c, delta, balance, cause, engine_.scenes().activeSceneName()});
        if (!problem.empty()) Break("ledger", std::move(problem));
    });
}

void SessionInvariants::AfterFrame() {
    const double t = engine_.time().time();
    // Equal times pass, so a frame in which game time stands still is no break. The new time is
    // stored even after a break: going from 10.0 to 9.5 is reported once, and 9.53 on the next
    // frame is fine.
    if (!std::isfinite(t) || t < lastTime_) Break("time", fmt::format("game time went from {:.3f} to {:.3f}", lastTime_, t));
    lastTime_ = t;
    WatchProfile();
    CheckPlayer();
    CheckScreens();
}

void SessionInvariants::CheckScreens() {
    // At most one modal screen takes input: the ones below the top must not answer.
    std::vector<std::string_view>& live = takingInput_;
    live.clear();
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->TakingInput(live);
    const bool many = live.size() > 1;
    // Only the step from at most one screen to several is a break; the names are joined just then,
    // not on every frame of the overlap.
    if (many && !wasManyModal_) {
        std::string names;
        for (const auto n : live) {
            if (!names.empty()) names += ", ";
            names += n;
        }
        Break("modal", fmt::format("{} modal screens take input at once: {}", live.size(), names));
    }
    wasManyModal_ = many;
}

void SessionInvariants::CheckPlayer() {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    auto* player = stage ? dynamic_cast<ExtraPlayerControl*>(stage->player.get()) : nullptr;
    // Without an active player there is nothing to compare. Dropping player_ makes the next
    // sighting count as fresh, so its position is not measured against one from before the gap.
    if (!player || !player->object().activeInHierarchy()) {
        player_ = nullptr;
        samples_.clear();
        return;
    }
    const std::string& scene = engine_.scenes().activeSceneName();
    const oc::Vec3 pos = player->transform().position();
    // A different player object or scene starts the history anew: the jump check is skipped for
    // this frame, and the counters and flags of the old stage must not carry over.
    const bool fresh = player_.get() != player || scene != scene_;
    if (fresh) {
        player_ = player;
        scene_ = scene;
        airDrop_ = nullptr;
        airDrop_ = nullptr;
        // The search through the world runs only on a fresh sighting; its result serves until the
        // player or the scene changes.
        engine_.world().FindObjectsOfType(drops_);
        if (!drops_.empty()) airDrop_ = drops_.back();
        samples_.clear();
        insideFrames_ = 0;
        wasBelow_ = wasOutside_ = wasInside_ = false;
    }
    // The sample goes in before the checks, so the trace of a break found below ends with the
    // frame that caused it.
    samples_.push_back({engine_.time().time(), pos, player->CurrentHealth()});
    if (samples_.size() > kTraceFrames) samples_.erase(samples_.begin());

    // A jump needs a cause: a placement by the game (spawn, respawn, travel arrival), a new
    // stage, or the arrival's plane, which carries the player from its boarding on.
    const bool onBoard = airDrop_ && airDrop_->canDrop;
    // At 30 frames per second the speed term is 120 / 30 = 4 m, so the 20 m floor decides. Above a
    // sixth of a second the speed term takes over: a frame of 0.5 s allows 60 m.
    const float limit = std::max(kTeleportMetres, kMaxSpeed * static_cast<float>(engine_.time().realDeltaTime()));
    if (!fresh && !onBoard && player->placements == lastPlacements_ && glm::distance(pos, lastPos_) > limit)
        Break("teleport", fmt::format("the player moved {:.1f} m in one frame, from ({:.1f}, {:.1f}, {:.1f}) to "
                                      "({:.1f}, {:.1f}, {:.1f}), with no spawn, respawn or travel",
                                      glm::distance(pos, lastPos_), lastPos_.x, lastPos_.y, lastPos_.z, pos.x, pos.y,
                                      pos.z));
    // Stored before the return for the plane, so that the first frame off board is compared with
    // the last one on it and not with the boarding place.
    lastPos_ = pos;
    lastPlacements_ = player->placements;

    // On board the arrival plane the player is nowhere near the ground yet.
    if (onBoard) return;

    auto& physics = oc::Physics::Instance();
    const auto& layers = engine_.layers();
    const std::uint32_t ground = layers.GetMask({"Ground"}), building = layers.GetMask({"Building"});
    oc::RaycastHit hit;
    // The ray starts 1000 m above the player and is 3000 m long, so it also finds ground up to
    // 2000 m below. Starting above is what lets it meet the surface over a player who has sunk
    // through.
    const bool overGround = physics.Raycast(pos + oc::Vec3(0, 1000, 0), oc::Vec3(0, -1, 0), hit, 3000, ground,
                                            oc::QueryTriggerInteraction::Ignore);
    const bool outside = !overGround;
    if (outside && !wasOutside_)
        Break("outside_world", fmt::format("the player at ({:.1f}, {:.1f}, {:.1f}) has no ground below it", pos.x,
                                           pos.y, pos.z));
    wasOutside_ = outside;
    // The highest ground surface at the player's spot; a ray from above stops there.
    const bool below = overGround && pos.y < hit.point.y - kBelowGroundMetres;
    // With the surface at 10.0, feet at 9.2 are tolerated and feet at 8.9 are a break. The hit is
    // read only when the ray met ground.
    if (below && !wasBelow_)
        Break("below_ground", fmt::format("the player at ({:.1f}, {:.1f}, {:.1f}) is {:.1f} m below the ground", pos.x,
                                          pos.y, pos.z, hit.point.y - pos.y));
    wasBelow_ = below;
    const oc::Vec3 chest = pos + oc::Vec3(0, 1.0f, 0);
    // One frame with the chest clear sets the count back to 0, so only an unbroken run of
    // kInsideFrames frames is a break.
    insideFrames_ = physics.CheckSphere(chest, 0.05f, building, oc::QueryTriggerInteraction::Ignore) ? insideFrames_ + 1 : 0;
    const bool inside = insideFrames_ >= kInsideFrames;
    if (inside && !wasInside_)
        Break("inside_building", fmt::format("the player at ({:.1f}, {:.1f}, {:.1f}) has been inside a building for "
                                             "{} frames",
                                             pos.x, pos.y, pos.z, insideFrames_));
    wasInside_ = inside;
}

void SessionInvariants::Finish() {
    // A session that never had a profile has no sums to compare.
    if (!profile_ || !ledger_.started()) return;
    // Each change was checked as it came; what is left is whether the sums add up.
    for (auto& problem : ledger_.CheckSums(profile_->Money(), profile_->Gem())) Break("ledger", std::move(problem));
}

nlohmann::ordered_json SessionInvariants::ToJson() const {
    nlohmann::ordered_json j;
    // The total and the counts by kind cover every break, so they can exceed the length of the
    // list below.
    j["total"] = total_;
    j["byKind"] = counts_;
    auto list = nlohmann::ordered_json::array();
    for (const auto& b : breaks_)
        list.push_back({{"t", b.gameTime}, {"kind", b.kind}, {"detail", b.detail}, {"trace", b.trace}});
    j["breaks"] = list;
    return j;
}

}  // namespace overcity
