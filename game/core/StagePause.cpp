#include "game/core/StagePause.h"

#include <algorithm>

#include "engine/core/Time.h"

void StagePause::Add(std::string_view reason) {
    if (Has(reason)) return;
    reasons_.emplace_back(reason);
    Apply();
}

void StagePause::Remove(std::string_view reason) {
    auto it = std::find(reasons_.begin(), reasons_.end(), reason);
    if (it == reasons_.end()) return;
    reasons_.erase(it);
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
    playSpeed_ = speed > 0 ? speed : 1;
    Apply();
}

void StagePause::Clear() {
    reasons_.clear();
    playSpeed_ = 1;
    Apply();
}

void StagePause::Apply() { time_.SetTimeScale(paused() ? kPausedTimeScale : playSpeed_); }
