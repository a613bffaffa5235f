/*
 * Holds the reasons for pausing in one vector of strings and keeps the strings of dropped reasons
 * in a second, so text storage moves between the two instead of being made anew. Whatever changes
 * the set or the play speed ends in Apply, which works out the time scale afresh from both.
 */
#include "game/core/StagePause.h"

#include <algorithm>

#include "engine/core/Time.h"

StagePause::StagePause(oc::Time& time) : time_(time) {
    reasons_.reserve(kReasonRoom);
    spare_.resize(kReasonRoom);
    for (std::string& s : spare_) s.reserve(kNameRoom);
}

void StagePause::Add(std::string_view reason) {
    if (Has(reason)) return;
    if (spare_.empty()) {
        reasons_.emplace_back(reason);
        // All strings are in reasons_ here, so this gives spare_ room to take each back: after a
        // ninth reason, nine can be returned without growing it.
        spare_.reserve(reasons_.capacity());
    } else {
        reasons_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        reasons_.back().assign(reason);
    }
    Apply();
}

void StagePause::Remove(std::string_view reason) {
    auto it = std::find(reasons_.begin(), reasons_.end(), reason);
    if (it == reasons_.end()) return;
    // The others keep their order; the removed one's string is kept for the next reason.
    std::rotate(it, it + 1, reasons_.end());
    spare_.push_back(std::move(reasons_.back()));
    reasons_.pop_back();
    Apply();
}

bool StagePause::Has(std::string_view reason) const {
    return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
}

std::string StagePause::Describe() const {
    if (reasons_.empty()) return "none";
    std::string out;
    for (const auto& r : reasons_) {
        if (!out.empty()) out += ", ";
        out += r;
    }
    return out;
}

void StagePause::SetPlaySpeed(double speed) {
    // Zero or a negative speed becomes 1. During a pause the new speed is only stored.
    playSpeed_ = speed > 0 ? speed : 1;
    Apply();
}

void StagePause::Clear() {
    for (std::string& r : reasons_) spare_.push_back(std::move(r));
    reasons_.clear();
    playSpeed_ = 1;
    Apply();
}

void StagePause::Apply() { time_.SetTimeScale(paused() ? kPausedTimeScale : playSpeed_); }
