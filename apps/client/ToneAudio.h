#pragma once
// Makes the game's sounds audible in the window client: every play the engine records becomes
// a short generated tone whose pitch follows the clip's name (there are no sound files yet).
// Looping plays (music) stay silent. Without an audio device it does nothing.

#include <cstddef>
#include <cstdint>

namespace oc {
class Engine;
}

namespace overcity::client {

class ToneAudio {
public:
    ~ToneAudio();
    bool Init();
    // Queues the tones of the plays recorded since the last call.
    void Update(oc::Engine& engine);
    // Tones queued since the start.
    int tonesQueued() const { return tones_; }

private:
    std::uint32_t device_ = 0;
    std::size_t seen_ = 0;
    bool started_ = false;
    int tones_ = 0;
};

}  // namespace overcity::client
