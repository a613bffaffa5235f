/*
 * Logs plays in a bounded ring while separate counters keep running totals, so a play that has
 * left the ring still counts until Clear.
 */
#include "engine/audio/AudioSystem.h"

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

AudioSystem::AudioSystem() { recent_.Prepare(kRecentPlays, RoomyRecord); }

AudioPlayRecord& AudioSystem::Record(std::string_view clip, std::string_view source) {
    counts_.Add(clip);
    ++total_;
    AudioPlayRecord& r = recent_.Push(kRecentPlays, RoomyRecord);
    r.clip.assign(clip);
    r.source.assign(source);
    // The slot may still hold an older play, so the remaining fields return to their defaults
    // before the caller fills them in.
    r.time = 0;
    r.volume = 1;
    r.oneShot = r.muted = r.loop = false;
    return r;
}

std::size_t AudioSystem::playCount(std::string_view clip) const { return counts_.Count(clip); }

void AudioSystem::Clear() {
    recent_.Clear();
    counts_.Clear();
    total_ = 0;
}

}  // namespace oc
