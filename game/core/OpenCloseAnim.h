#pragma once
// Opens and closes a panel with the tween animation on its object: forward to open,
// backwards to close. The tween is kept (no auto-play, no auto-kill) so it can run again;
// list this component before the tween so the tween never auto-plays on its first frame.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class TweenAnimation;
}

class OpenCloseAnim : public oc::Component {
    OC_COMPONENT(OpenCloseAnim)
public:
    static void DeclareFields(oc::Fields<OpenCloseAnim>&) {}
    void OnStart() override;

    // Both do nothing before the first frame or without a tween.
    void Open();
    void Close();

private:
    oc::Ref<oc::TweenAnimation> tween_;
};
