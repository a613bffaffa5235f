#pragma once
// Avatar: a rig description naming which child transform plays each humanoid bone, as paths
// below the animator's object ("Hips/Spine/Chest/Neck/Head").

#include <map>
#include <string>

#include "engine/assets/TypeRegistry.h"

namespace oc {

enum class HumanBodyBones {
    Hips = 0, Spine, Chest, Neck, Head,
    LeftUpperArm, LeftLowerArm, LeftHand,
    RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
    Count
};

// "Hips", "Head", "LeftHand", ...: the key of the bone in Avatar::bones.
const char* HumanBoneName(HumanBodyBones bone);

class Avatar : public DataAsset {
    OC_ASSET(Avatar)
public:
    std::map<std::string, std::string> bones;  // bone name → path below the animator
    bool isHuman() const { return !bones.empty(); }
    static void DeclareFields(Fields<Avatar>& f) { f.Add("bones", &Avatar::bones); }
};

}  // namespace oc
