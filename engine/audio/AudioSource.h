#pragma once
// AudioSource: plays its clip (Play, looping if asked) and one-shots of any clip on top.
// isPlaying follows the clip lengths in game time: a play lasts clip length / pitch seconds,
// a looping play until Stop. A muted source still plays (and is recorded), silently.

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace oc {

class AudioSource : public Component {
    OC_COMPONENT(AudioSource)
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;
    // Seconds into the current play of clip (0 when not playing).
    float time() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    static void DeclareFields(Fields<AudioSource>& f) {
        f.Add("clip", &AudioSource::clip);
        f.Add("volume", &AudioSource::volume);
        f.Add("pitch", &AudioSource::pitch);
        f.Add("loop", &AudioSource::loop);
        f.Add("mute", &AudioSource::mute);
        f.Add("playOnAwake", &AudioSource::playOnAwake);
    }

private:
    double Now() const;
    float Duration(const AudioClip* c) const;
    void Record(const AudioClip* c, float vol, bool oneShot);
    bool playing_ = false;
    bool playingLoop_ = false;
    double start_ = 0, end_ = 0, oneShotEnd_ = 0;
};

}  // namespace oc
