/*
 * Keeps a bounded queue of recent plays beside running counts, which still include plays dropped
 * from the queue.
 */
#include "engine/audio/AudioSystem.h"

namespace oc {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* a = engine.system<AudioSystem>()) return *a;
    return engine.AddSystem<AudioSystem>();
}

void AudioSystem::Record(AudioPlayRecord r) {
    // Counted before the move below, which may leave the clip name empty.
    ++counts_[r.clip];
    ++total_;
    recent_.push_back(std::move(r));
    if (recent_.size() > kRecentPlays) recent_.pop_front();
}

std::size_t AudioSystem::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioSystem::Clear() {
    recent_.clear();
    counts_.clear();
    total_ = 0;
}

}  // namespace oc
