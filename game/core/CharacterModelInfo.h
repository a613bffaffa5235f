#pragma once
// The root component of a character body template (label "CharacterModel"): its catalogue
// identity, the arm bones that hold weapons, the hook line, the rig, and the body's tuning
// and voice.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/ShopItem.h"

namespace oc {
class Animator;
class AudioClip;
class LineRenderer;
}  // namespace oc

class CharacterModelInfo : public oc::Component {
    OC_COMPONENT(CharacterModelInfo)
public:
    ShopItem itemInfo;  // itemInfo.ID is the key by which models are looked up
    // Hand bones; their first child is the held weapon object.
    oc::Ref<oc::Object> leftArm, rightArm;
    oc::Ref<oc::LineRenderer> grapplingHook;
    // Only its rig is used: the player's own animator plays.
    oc::Ref<oc::Animator> animator;
    int climbSpeed = 1;
    float heightModifier = 1;  // body height relative to the reference body
    std::vector<oc::AudioClip*> jumpSound, hitSound, deadSound;

    static void DeclareFields(oc::Fields<CharacterModelInfo>& f);
};
