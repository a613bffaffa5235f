/*
 * Finds a layer's state by name with a linear scan, and registers the controller asset type.
 */
#include "engine/animation/AnimatorController.h"

namespace oc {

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

OC_REGISTER_ASSET(AnimatorController)

}  // namespace oc
