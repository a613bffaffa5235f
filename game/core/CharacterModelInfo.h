#pragma once
// The root component of a character body template (label "CharacterModel"). This holds the
// catalogue identity only; the body's rig, arms, hook line and sounds join it with the player
// control layer.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/ShopItem.h"

class CharacterModelInfo : public oc::Component {
    OC_COMPONENT(CharacterModelInfo)
public:
    ShopItem itemInfo;  // itemInfo.ID is the key by which models are looked up

    static void DeclareFields(oc::Fields<CharacterModelInfo>& f) { f.Add("itemInfo", &CharacterModelInfo::itemInfo); }
};
