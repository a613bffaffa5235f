#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace oc {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* a = engine.system<AudioSystem>()) return *a;
    return engine.AddSystem<AudioSystem>();
}

AudioPlayRecord AudioSystem::RoomyRecord() {
    AudioPlayRecord r;
    r.clip.reserve(kNameCapacity);
    r.source.reserve(kNameCapacity);
    return r;
}

namespace {
bool ByClip(const auto& count, std::string_view clip) { return count.clip < clip; }
}  // namespace

AudioSystem::AudioSystem() {
    recent_.Prepare(kRecentPlays, RoomyRecord);
    counts_.resize(kClipRoom);
    for (ClipCount& c : counts_) c.clip.reserve(kNameCapacity);
}

AudioPlayRecord& AudioSystem::Record(std::string_view clip, std::string_view source) {
    const auto used = counts_.begin() + static_cast<std::ptrdiff_t>(clips_);
    auto it = std::lower_bound(counts_.begin(), used, clip, ByClip<ClipCount>);
    if (it == used || it->clip != clip) {
        // The first record after the used ones takes the clip and moves into its place.
        const auto pos = it - counts_.begin();
        if (clips_ == counts_.size()) counts_.emplace_back();
        ClipCount& fresh = counts_[clips_];
        fresh.clip.assign(clip);
        fresh.plays = 0;
        std::rotate(counts_.begin() + pos, counts_.begin() + static_cast<std::ptrdiff_t>(clips_),
                    counts_.begin() + static_cast<std::ptrdiff_t>(clips_) + 1);
        ++clips_;
        it = counts_.begin() + pos;
    }
    ++it->plays;
    ++total_;
    AudioPlayRecord& r = recent_.Push(kRecentPlays, RoomyRecord);
    r.clip.assign(clip);
    r.source.assign(source);
    r.time = 0;
    r.volume = 1;
    r.oneShot = r.muted = r.loop = false;
    return r;
}

std::size_t AudioSystem::playCount(std::string_view clip) const {
    const auto used = counts_.begin() + static_cast<std::ptrdiff_t>(clips_);
    auto it = std::lower_bound(counts_.begin(), used, clip, ByClip<ClipCount>);
    return it == used || it->clip != clip ? 0 : it->plays;
}

void AudioSystem::Clear() {
    recent_.Clear();
    clips_ = 0;
    total_ = 0;
}

}  // namespace oc
