#pragma once
// The countdown both pacing panels share: delayTime seconds of game time shown as a fill and
// a line of text; when it reaches 0 the opening animation restarts and the panel's own end
// runs on the next frame. -1 = idle.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Image;
class Label;
class TweenAnimation;
}  // namespace oc

class AdCountdownPanel : public oc::Component {
public:
    oc::Ref<oc::Image> progressDisplay;
    oc::Ref<oc::Label> timer;
    oc::Ref<oc::TweenAnimation> openAnimation;
    float delayTime = 5;
    float currentTimer = -1;

    static void DeclareFields(oc::Fields<AdCountdownPanel>& f);

    void OnUpdate() override;
    // Idle and hidden.
    void Close();

protected:
    // Starts the countdown and activates the panel.
    void StartCountdown();
    // "<prefix><whole seconds left, rounded up> seconds".
    virtual const char* TextPrefix() const = 0;
    // The countdown reached 0.
    virtual void OnCountdownEnd() = 0;

private:
    void ShowTime();
};
