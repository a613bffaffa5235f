#pragma once
// Plays an animator state each time its object is enabled; with disableAnimatorOnFinish the
// animator is switched off again at the end of that frame, leaving the pose it set.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Animator;
}

class PlayAnimationOnEnable : public oc::Component {
    OC_COMPONENT(PlayAnimationOnEnable)
public:
    std::string stateName;
    bool disableAnimatorOnFinish = true;
    // The animator; the one on this object when unset.
    oc::Ref<oc::Animator> animator;

    static void DeclareFields(oc::Fields<PlayAnimationOnEnable>& f);
    void OnEnable() override;

private:
    oc::Routine DisableAtEndOfFrame();
};
