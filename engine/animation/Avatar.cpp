/*
 * Gives each humanoid bone the fixed name that keys it in an avatar's bone map, and registers the
 * avatar asset type.
 */
#include "engine/animation/Avatar.h"

namespace oc {

const char* HumanBoneName(HumanBodyBones bone) {
    // Entries stand in enum order: LeftHand is 7 and reads the eighth name.
    static const char* const kNames[] = {"Hips",          "Spine",         "Chest",        "Neck",
                                         "Head",          "LeftUpperArm",  "LeftLowerArm", "LeftHand",
                                         "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
                                         "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg",
                                         "RightFoot"};
    const int i = static_cast<int>(bone);
    return i >= 0 && i < static_cast<int>(HumanBodyBones::Count) ? kNames[i] : "";
}

OC_REGISTER_ASSET(Avatar)

}  // namespace oc
