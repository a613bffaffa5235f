/*
 * Turns plays recorded by the engine's audio system into short sine tones on an SDL queue. Update
 * compares the play count with seen_ to find the new entries at the end of recent(), then
 * synthesises and queues them; if Init opened no device, it only keeps the count.
 */
#include "apps/client/ToneAudio.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"

namespace overcity::client {

namespace {
constexpr int kRate = 22050;
}

ToneAudio::~ToneAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ToneAudio::Init() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // With no callback set, SDL takes samples through SDL_QueueAudio. Allowing no format changes
    // makes SDL convert if needed, so kRate holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void ToneAudio::Update(oc::Engine& engine) {
    const oc::AudioSystem& audio = oc::AudioSystem::Of(engine);
    const std::size_t total = audio.playCount();
    // The inner min keeps the unsigned subtraction from wrapping if the count ever drops.
    const std::size_t fresh = std::min(total - std::min(seen_, total), audio.recent().size());
    seen_ = total;
    if (!device_ || fresh == 0) return;
    // Half a second queued is plenty; a burst beyond that is dropped, not delayed.
    if (SDL_GetQueuedAudioSize(device_) > kRate) return;
    const auto& recent = audio.recent();
    std::vector<std::int16_t> samples;
    for (std::size_t i = recent.size() - fresh; i < recent.size(); ++i) {
        const auto& play = recent[i];
        if (play.muted || play.loop) continue;
        const float pitch = 220.0f + static_cast<float>(std::hash<std::string>{}(play.clip) % 660);
        const int n = kRate * 12 / 100;  // 0.12 s
        ++tones_;
        const float gain = 0.25f * std::clamp(play.volume * audio.masterVolume, 0.0f, 1.0f);
        for (int s = 0; s < n; ++s) {
            const float t = static_cast<float>(s) / kRate;
            // Fades in over 200 samples, about 9 ms, then falls to zero, avoiding clicks.
            const float envelope = std::min(1.0f, s / 200.0f) * (1.0f - static_cast<float>(s) / n);
            samples.push_back(static_cast<std::int16_t>(32767 * gain * envelope * std::sin(6.2831853f * pitch * t)));
        }
    }
    if (!samples.empty())
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

}  // namespace overcity::client
