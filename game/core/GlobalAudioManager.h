#pragma once
// The audio and haptics manager: the music, one-shot sounds, the shared UI clips, and haptic
// feedback, each obeying its setting ("music", "SFX", "Vibration"; 1 on, the default).
// Created on first use from "System/PfAudioManager" and kept for the whole run.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/services/IHaptics.h"

namespace oc {
class AudioClip;
class AudioSource;
}  // namespace oc

class GlobalAudioManager : public oc::Component {
    OC_COMPONENT(GlobalAudioManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfAudioManager";
    static constexpr bool kSurvivesSceneLoads = true;

    oc::Ref<oc::AudioSource> music;
    oc::Ref<oc::AudioSource> SingleAudio;
    oc::AudioClip* originalMusic = nullptr;
    oc::AudioClip* buttonClickAudio = nullptr;
    oc::AudioClip* buySuccessAudio = nullptr;
    oc::AudioClip* buyFailedAudio = nullptr;

    static void DeclareFields(oc::Fields<GlobalAudioManager>& f);
    static GlobalAudioManager* Instance();
    static bool HaveInstance();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // A one-shot on the shared source, when sound effects are on.
    void PlaySound(oc::AudioClip* clip);
    // Plays clip on source, unless sound effects are off, or the source is busy and not forced.
    void PlaySound(oc::AudioClip* clip, oc::AudioSource* source, bool forced);
    // Plays clip as the music, whatever the music setting.
    void ChangeMusic(oc::AudioClip* clip);
    void ResetMusic() { ChangeMusic(originalMusic); }
    // Haptic feedback, when vibration is on.
    void DoHaptic(oc::HapticType type);

private:
    void OnPrefChanged(const std::string& name, int value);
    bool SfxOn() const;
};
