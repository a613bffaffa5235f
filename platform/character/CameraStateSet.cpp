/*
 * Linear search by exact name; the first duplicate wins, and no match gives null.
 */
#include "platform/character/CameraStateSet.h"

namespace oc {

OC_REGISTER_ASSET(CameraStateSet)

const CameraStateSet::State* CameraStateSet::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace oc
