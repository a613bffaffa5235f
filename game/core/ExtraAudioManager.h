#pragma once
// A sound on an object: plays its source when sound effects are on, and on enable if asked.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class AudioSource;
}

class ExtraAudioManager : public oc::Component {
    OC_COMPONENT(ExtraAudioManager)
public:
    bool playOnEnable = false;

    static void DeclareFields(oc::Fields<ExtraAudioManager>& f) { f.Add("playOnEnable", &ExtraAudioManager::playOnEnable); }
    void OnCreate() override;
    void OnEnable() override;
    void Play();

private:
    oc::Ref<oc::AudioSource> source_;
};
