/*
 * Connects button clicks to the shared click sound.
 */
#include "game/core/ClickSound.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/GlobalAudioManager.h"

OC_REGISTER_COMPONENT(ClickSound)

void ClickSound::OnCreate() {
    // The handler captures nothing, so it does not depend on this component staying alive.
    if (auto* button = GetComponent<oc::Button>()) button->onClick.Subscribe([] { PlayClick(); });
}

void ClickSound::PlayClick() {
    if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->PlaySound(audio->buttonClickAudio);
}
