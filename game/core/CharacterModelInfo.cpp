/*
 * Registers the character model component and binds its content fields; it has no behaviour of its
 * own and only holds data for others to read. Each content key equals its member's name, so
 * renaming a key here also means changing the content that uses it.
 */
#include "game/core/CharacterModelInfo.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/effects/LineRenderer.h"

OC_REGISTER_COMPONENT(CharacterModelInfo)

void CharacterModelInfo::DeclareFields(oc::Fields<CharacterModelInfo>& f) {
    f.Add("itemInfo", &CharacterModelInfo::itemInfo);
    f.Add("leftArm", &CharacterModelInfo::leftArm);
    f.Add("rightArm", &CharacterModelInfo::rightArm);
    f.Add("grapplingHook", &CharacterModelInfo::grapplingHook);
    f.Add("animator", &CharacterModelInfo::animator);
    f.Add("climbSpeed", &CharacterModelInfo::climbSpeed);
    f.Add("heightModifier", &CharacterModelInfo::heightModifier);
    f.Add("jumpSound", &CharacterModelInfo::jumpSound);
    f.Add("hitSound", &CharacterModelInfo::hitSound);
    f.Add("deadSound", &CharacterModelInfo::deadSound);
}
