#pragma once
// The one owner of pausing a stage: play is paused while any reason holds, and runs again
// when the last one goes. A reason is a short name that its owner adds and removes: a screen
// ("QuestSelection", "CharacterTrial", ...), a cut-scene, the arrival, "Background" while
// the application is sent away. Adding a reason twice, or removing one that is not held,
// changes nothing, so a pop-up that closes twice never resumes another one's pause.
//
// The global time scale follows the set: kPausedTimeScale (never 0, so routines on game time
// crawl rather than freeze) while paused, the play speed otherwise. Nothing else writes the
// time scale for pausing; a slow-motion stretch (the arrival's free fall) sets the play
// speed here instead of the time scale, so a pause in the middle of it resumes to it.

#include <string>
#include <string_view>
#include <vector>

namespace oc {
class Time;
}

class StagePause {
public:
    static constexpr float kPausedTimeScale = 0.001f;

    explicit StagePause(oc::Time& time);

    void Add(std::string_view reason);
    void Remove(std::string_view reason);
    bool Has(std::string_view reason) const;
    bool paused() const { return !reasons_.empty(); }
    // In the order they were added.
    const std::vector<std::string>& reasons() const { return reasons_; }
    // "QuestSelection, Background", or "none".
    std::string Describe() const;

    // Time scale while no reason holds (1 normally; below 1 for slow motion).
    void SetPlaySpeed(double speed);
    double playSpeed() const { return playSpeed_; }

    // Forgets every reason and the slow motion (a new stage starts running).
    void Clear();

private:
    void Apply();

    // Reasons held at once in a busy moment, and room for a screen's name in each, made with
    // the pause so pausing for a screen copies its name into kept storage.
    static constexpr std::size_t kReasonRoom = 8;
    static constexpr std::size_t kNameRoom = 32;

    oc::Time& time_;
    std::vector<std::string> reasons_;
    std::vector<std::string> spare_;  // removed reasons' strings, for the next ones
    double playSpeed_ = 1;
};
