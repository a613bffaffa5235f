#pragma once
// The HUD banner that tells the player a world event is coming. Announce sets the text and
// shows the banner; the banner's own tween animation (content) plays on each showing and,
// when it completes, the banner hides itself again.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Label;
class TweenAnimation;
}  // namespace oc

class WorldEventAnnouncer : public oc::Component {
    OC_COMPONENT(WorldEventAnnouncer)
public:
    oc::Ref<oc::Label> messageDisplay;

    static void DeclareFields(oc::Fields<WorldEventAnnouncer>& f);

    void OnCreate() override;
    void OnDestroy() override;

    // Shows message; a banner already showing starts its animation again with the new text.
    void Announce(const std::string& message);

private:
    void Hide();
    oc::Ref<oc::TweenAnimation> animation_;
};
