#include "engine/audio/AudioSystem.h"

namespace oc {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* a = engine.system<AudioSystem>()) return *a;
    return engine.AddSystem<AudioSystem>();
}

AudioSystem::AudioSystem() : ring_(kRecentPlays) {
    for (AudioPlayRecord& r : ring_) {
        r.clip.reserve(kNameCapacity);
        r.source.reserve(kNameCapacity);
    }
}

AudioPlayRecord& AudioSystem::Record(std::string_view clip, std::string_view source) {
    if (auto it = counts_.find(clip); it != counts_.end()) ++it->second;
    else counts_.emplace(std::string(clip), 1);
    ++total_;
    std::size_t slot;
    if (size_ < kRecentPlays) {
        slot = (oldest_ + size_) % kRecentPlays;
        ++size_;
    } else {
        slot = oldest_;
        oldest_ = (oldest_ + 1) % kRecentPlays;
    }
    AudioPlayRecord& r = ring_[slot];
    r.clip.assign(clip);
    r.source.assign(source);
    r.time = 0;
    r.volume = 1;
    r.oneShot = r.muted = r.loop = false;
    return r;
}

std::size_t AudioSystem::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioSystem::Clear() {
    oldest_ = size_ = 0;
    counts_.clear();
    total_ = 0;
}

}  // namespace oc
