#pragma once
// The audio state of one engine. The window client plays sounds; every run (headless too)
// records each play here, so tests and session reports can see what was heard. The latest
// plays are kept in full (up to kRecentPlays); counts per clip cover the whole run. The records
// are a kept ring made at creation, whose names are copied into buffers kept from play to play,
// and the counts are kept records made with it too (room for kClipRoom clips), so a sound
// allocates nothing.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/KeptCounts.h"
#include "engine/core/KeptRing.h"

namespace oc {

struct AudioPlayRecord {
    double time = 0;  // game time of the play
    std::string clip;
    std::string source;  // name of the source's object
    float volume = 1;
    bool oneShot = false;
    bool muted = false;
    bool loop = false;
};

class AudioSystem : public EngineSystem {
public:
    static constexpr std::size_t kRecentPlays = 1024;
    // Names up to this long fit the records' buffers as made; a longer one grows its record once.
    static constexpr std::size_t kNameCapacity = 48;
    // Clips counted before a new clip's count needs a new record (the content has 13).
    static constexpr std::size_t kClipRoom = 64;
    static AudioSystem& Of(Engine& engine);
    static AudioSystem& Instance() { return Of(Engine::Current()); }

    AudioSystem();

    float masterVolume = 1;

    // Keeps a play of the clip from the source object: the names are copied into the next
    // record, which is returned for the caller to fill in the rest.
    AudioPlayRecord& Record(std::string_view clip, std::string_view source);
    // The latest plays, oldest first.
    const KeptRing<AudioPlayRecord>& recent() const { return recent_; }
    std::size_t playCount() const { return total_; }
    std::size_t playCount(std::string_view clip) const;
    void Clear();

private:
    static AudioPlayRecord RoomyRecord();
    KeptRing<AudioPlayRecord> recent_;
    KeptCounts counts_{kClipRoom, kNameCapacity};
    std::size_t total_ = 0;
};

}  // namespace oc
