#pragma once
// Replays a tween animation (a bounce, a flash) on each click of a button.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class TweenAnimation;
}  // namespace oc

class ButtonAnimOnClick : public oc::Component {
    OC_COMPONENT(ButtonAnimOnClick)
public:
    // Both default to the ones on this object.
    oc::Ref<oc::Button> button;
    oc::Ref<oc::TweenAnimation> tween;

    static void DeclareFields(oc::Fields<ButtonAnimOnClick>& f);
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnClick();
    bool subscribed_ = false;
};
