/*
 * Models playback purely by game-clock timestamps: starting a sound stores when it will end, and
 * the queries compare that with the current time. The main clip and the one-shots have separate
 * end times, and each start is also reported to the engine's AudioSystem.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace oc {

double AudioSource::Now() const { return engine().time().time(); }

float AudioSource::Duration(const AudioClip* c) const {
    // The floor keeps the division finite: a 2 second clip at pitch 0 counts as 200 seconds.
    const float p = pitch > 0.01f ? pitch : 0.01f;
    return c ? c->length / p : 0.0f;
}

void AudioSource::Record(const AudioClip* c, float vol, bool oneShot) {
    AudioSystem& audio = AudioSystem::Of(engine());
    AudioPlayRecord& r = audio.Record(c->name, object().name());
    r.time = Now();
    r.volume = vol * audio.masterVolume;
    r.oneShot = oneShot;
    r.muted = mute;
    r.loop = !oneShot && loop;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    // Latched here, so changing loop during a play has no effect until the next Play.
    playingLoop_ = loop;
    start_ = Now();
    end_ = start_ + Duration(clip);
    Record(clip, volume, false);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    // Overlapping one-shots share the latest end: one ending at 13 is not shortened by another
    // ending at 12.
    oneShotEnd_ = std::max(oneShotEnd_, Now() + Duration(c));
    Record(c, volume * volumeScale, true);
}

void AudioSource::Stop() {
    playing_ = playingLoop_ = false;
    oneShotEnd_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!isActiveAndEnabled()) return false;
    const double now = Now();
    return (playing_ && (playingLoop_ || now < end_)) || now < oneShotEnd_;
}

float AudioSource::time() const {
    if (!playing_ || !clip) return 0;
    const double t = (Now() - start_) * pitch;
    if (playingLoop_ && clip->length > 0) return static_cast<float>(std::fmod(t, static_cast<double>(clip->length)));
    return static_cast<float>(std::min(t, static_cast<double>(clip->length)));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

OC_REGISTER_COMPONENT(AudioSource)

}  // namespace oc
