#pragma once
// The audio state of one engine. The window client plays sounds; every run (headless too)
// records each play here, so tests and session reports can see what was heard. The latest
// plays are kept in full (up to kRecentPlays); counts per clip cover the whole run.

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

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
    static AudioSystem& Of(Engine& engine);
    static AudioSystem& Instance() { return Of(Engine::Current()); }

    float masterVolume = 1;

    void Record(AudioPlayRecord r);
    const std::deque<AudioPlayRecord>& recent() const { return recent_; }
    std::size_t playCount() const { return total_; }
    std::size_t playCount(std::string_view clip) const;
    void Clear();

private:
    std::deque<AudioPlayRecord> recent_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::size_t total_ = 0;
};

}  // namespace oc
