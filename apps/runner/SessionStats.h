#pragma once
// What a session did, gathered while it runs for the report: missions started, completed and
// failed by category and by line, deaths by what dealt the last blow, revives and respawns,
// arrest levels reached and unlocks. It listens to the analytics log and the player's health,
// and looks at the arrest gauge each frame.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace oc {
class Engine;
class HealthComponent;
struct AnalyticsEvent;
}  // namespace oc
class ExtraPlayerControl;

namespace overcity {

struct MissionCounts {
    // stopped: a running line that giving up in the revive window ended (neither paid nor failed).
    int started = 0, completed = 0, failed = 0, stopped = 0;
};

class SessionStats {
public:
    explicit SessionStats(oc::Engine& engine);
    ~SessionStats();
    SessionStats(const SessionStats&) = delete;
    SessionStats& operator=(const SessionStats&) = delete;

    // After each frame.
    void AfterFrame();

    std::map<std::string, MissionCounts> missionsByCategory, missionsByLine;
    std::map<std::string, int> deathsByCause;
    int revives = 0;   // back on the spot after a video
    int respawns = 0;  // back at the spawn after giving up
    int maxArrestLevel = 0;
    std::map<int, int> arrestLevelsReached;  // level -> times it was reached from below
    std::map<std::string, int> unlocks;      // item ID -> times
    // The stages played, in order (a travel through a gate and back reads City, Harbour, City).
    std::vector<std::string> maps;
    // Game seconds of the first unlock or shop purchase; negative: none.
    double firstUnlockAt = -1;

    int missionsCompleted() const;
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;

private:
    void OnAnalytics(const oc::AnalyticsEvent& e);
    void CountSeen();
    void WatchPlayer();

    // A mission or unlock line logged during the frame: counted after it, so a line's first
    // count (a new key) is the runner's work, not the game step's. Records kept from frame to
    // frame with room for a line's name.
    struct Seen {
        bool unlock = false;
        bool started = false, completed = false, failed = false;
        const char* category = "unknown";
        std::string name;  // the mission line, or the unlocked item
    };
    static constexpr int kSeenRoom = 8;
    static constexpr std::size_t kSeenNameRoom = 64;
    Seen& NextSeen();
    std::vector<Seen> seen_;
    std::size_t seenCount_ = 0;

    oc::Engine& engine_;
    oc::EventToken analyticsToken_ = 0;
    oc::Ref<ExtraPlayerControl> player_;
    oc::Ref<oc::HealthComponent> health_;
    oc::EventToken damageToken_ = 0, deadToken_ = 0;
    std::string lastBlow_ = "unknown";
    bool dead_ = false;
    int placementsAtDeath_ = 0;
    int arrestLevel_ = 0;
    // The line started and not yet ended: category and name.
    std::string runningCategory_, runningLine_;
};

}  // namespace overcity
