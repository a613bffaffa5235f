#pragma once
// What must never happen in a session, checked after every frame of every headless session
// whatever plays it: game time runs forward; the player is never below the ground, inside a
// building or off the world; the player never jumps without a cause (a spawn or respawn, an
// arrival at a travel point, a new stage); every change of money and gems has a cause and the
// ledger balances; the engine never warns of a broken hierarchy; at most one modal screen
// takes input. Each break is kept with the
// game time and a short trace of the player's last frames.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/runner/CurrencyLedger.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace oc {
class Engine;
class Object;
}  // namespace oc
class AirDropSystem;
class ExtraDataManager;
class ExtraPlayerControl;

namespace overcity {

struct InvariantBreak {
    double gameTime = 0;
    std::string kind;  // "time", "below_ground", "inside_building", "outside_world", "teleport", "ledger", "hierarchy", "modal"
    std::string detail;
    std::string trace;  // the player's last frames, oldest first
};

class SessionInvariants {
public:
    // Jumps longer than this in one frame (metres, or kMaxSpeed x the frame time when longer)
    // need a cause.
    static constexpr float kTeleportMetres = 20;
    static constexpr float kMaxSpeed = 120;  // metres per second, faster than anything drives
    // How far the feet may sink below the ground's surface, metres.
    static constexpr float kBelowGroundMetres = 1.0f;
    // Frames in a row the chest may stay inside a building (contacts settle within a frame or two).
    static constexpr int kInsideFrames = 5;
    // Breaks kept in full (all are counted).
    static constexpr std::size_t kKeptBreaks = 50;

    explicit SessionInvariants(oc::Engine& engine);
    ~SessionInvariants();
    SessionInvariants(const SessionInvariants&) = delete;
    SessionInvariants& operator=(const SessionInvariants&) = delete;

    // After each frame.
    void AfterFrame();
    // At the end of the session: the ledger against the final balances.
    void Finish();

    bool broken() const { return total_ > 0; }
    int total() const { return total_; }
    const std::vector<InvariantBreak>& breaks() const { return breaks_; }
    const std::map<std::string, int>& counts() const { return counts_; }
    const CurrencyLedger& ledger() const { return ledger_; }
    nlohmann::ordered_json ToJson() const;

private:
    void Break(std::string kind, std::string detail);
    void WatchProfile();
    void CheckPlayer();
    void CheckScreens();
    std::string Trace() const;

    oc::Engine& engine_;
    int sink_ = 0;
    CurrencyLedger ledger_;
    oc::Ref<ExtraDataManager> profile_;
    oc::EventToken ledgerToken_ = 0;
    double lastTime_ = 0;
    // The player as last seen.
    oc::Ref<ExtraPlayerControl> player_;
    oc::Ref<AirDropSystem> airDrop_;
    std::string scene_;
    bool wasManyModal_ = false;
    std::vector<std::string_view> takingInput_;  // kept from frame to frame
    oc::Vec3 lastPos_{0, 0, 0};
    int lastPlacements_ = 0;
    int insideFrames_ = 0;
    bool wasBelow_ = false, wasOutside_ = false, wasInside_ = false;
    struct Sample {
        double t;
        oc::Vec3 pos;
        float health;
    };
    // The last few frames, oldest first (few: a deque would allocate as it rolls).
    std::vector<Sample> samples_;
    std::vector<AirDropSystem*> drops_;  // search results, storage kept
    std::vector<InvariantBreak> breaks_;
    std::map<std::string, int> counts_;
    int total_ = 0;
};

}  // namespace overcity
