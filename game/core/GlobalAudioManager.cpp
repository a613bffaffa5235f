/*
 * Plays music, sound effects and haptics according to the saved settings. Effects and vibration
 * read their setting at each request; music keeps playing, so OnStart applies its setting and
 * subscribes to the profile's change event, and OnPrefChanged starts or stops it from then on.
 * OnDestroy ends that subscription.
 */
#include "game/core/GlobalAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Singletons.h"
#include "game/core/ExtraDataManager.h"
#include "platform/services/Services.h"

OC_REGISTER_COMPONENT(GlobalAudioManager)

void GlobalAudioManager::DeclareFields(oc::Fields<GlobalAudioManager>& f) {
    f.Add("music", &GlobalAudioManager::music);
    f.Add("SingleAudio", &GlobalAudioManager::SingleAudio);
    f.Add("originalMusic", &GlobalAudioManager::originalMusic);
    f.Add("buttonClickAudio", &GlobalAudioManager::buttonClickAudio);
    f.Add("buySuccessAudio", &GlobalAudioManager::buySuccessAudio);
    f.Add("buyFailedAudio", &GlobalAudioManager::buyFailedAudio);
}

GlobalAudioManager* GlobalAudioManager::Instance() { return oc::TemplateSingleton<GlobalAudioManager>::Instance(); }
bool GlobalAudioManager::HaveInstance() { return oc::TemplateSingleton<GlobalAudioManager>::HaveInstance(); }

void GlobalAudioManager::OnCreate() {
    oc::TemplateSingleton<GlobalAudioManager>::SetInstance(this);
    engine().world().DontDestroyOnLoad(&object());
}

void GlobalAudioManager::OnStart() {
    if (music) {
        // Stopped first, so a source that is already playing falls silent when the setting is off.
        music->Stop();
        if (engine().prefs().GetInt("music", 1) == 1) music->Play();
    }
    ExtraDataManager::Instance()->NewPrefValue.Subscribe(this, &GlobalAudioManager::OnPrefChanged);
}

void GlobalAudioManager::OnDestroy() {
    // The profile may be gone before this object, so HaveInstance is asked before Instance is used
    // to unsubscribe.
    if (oc::TemplateSingleton<ExtraDataManager>::HaveInstance())
        ExtraDataManager::Instance()->NewPrefValue.Unsubscribe(this, &GlobalAudioManager::OnPrefChanged);
}

void GlobalAudioManager::OnPrefChanged(const std::string& name, int value) {
    if (name != "music" || !music) return;
    if (value == 1) music->Play();
    else music->Stop();
}

bool GlobalAudioManager::SfxOn() const { return engine().prefs().GetInt("SFX", 1) == 1; }

void GlobalAudioManager::PlaySound(oc::AudioClip* clip) {
    if (SfxOn() && SingleAudio && clip) SingleAudio->PlayOneShot(clip);
}

void GlobalAudioManager::PlaySound(oc::AudioClip* clip, oc::AudioSource* source, bool forced) {
    if (!SfxOn() || !source) return;
    // A busy source finishes its current clip unless forced, so repeated calls do not keep
    // restarting the sound.
    if (source->isPlaying() && !forced) return;
    source->Stop();
    source->clip = clip;
    source->Play();
}

void GlobalAudioManager::ChangeMusic(oc::AudioClip* clip) {
    if (!music) return;
    music->clip = clip;
    music->Play();
}

void GlobalAudioManager::DoHaptic(oc::HapticType type) {
    if (engine().prefs().GetInt("Vibration", 1) == 1) oc::Services::Instance().haptics().Pulse(type);
}
