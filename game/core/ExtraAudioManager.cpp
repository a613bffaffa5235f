/*
 * Play stays silent without an audio source on the object or with the "SFX" preference off; an
 * unwritten preference counts as on.
 */
#include "game/core/ExtraAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

OC_REGISTER_COMPONENT(ExtraAudioManager)

void ExtraAudioManager::OnCreate() { source_ = GetComponent<oc::AudioSource>(); }

void ExtraAudioManager::OnEnable() {
    if (playOnEnable) Play();
}

void ExtraAudioManager::Play() {
    if (source_ && engine().prefs().GetInt("SFX", 1) == 1) source_->Play();
}
