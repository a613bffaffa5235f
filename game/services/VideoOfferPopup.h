#pragma once
// What the in-game video offers share: accept asks for a rewarded video and pays when it
// pays, decline closes; either way the pop-up hides and the stage resumes. Showing pauses the
// stage and is throttled by the game time of the last showing.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
}

class VideoOfferPopup : public oc::Component {
public:
    oc::Ref<oc::Button> acceptBtn, declineBtn;
    float lastShown = 0;  // game time

    static void DeclareFields(oc::Fields<VideoOfferPopup>& f);

    // Wires the buttons; the pop-up starts hidden.
    void OnCreate() override;

    // Offers itself when its own rule allows (its interval, time in the stage, what it
    // refills); features that only trigger an offer call this without knowing which it is.
    virtual void Show() = 0;
    void Accept();
    void Decline();
    bool IsShowing() const { return showing_; }

protected:
    // Shows and pauses when at least interval seconds of game time passed since lastShown.
    bool ShowThrottled(float interval);
    void Hide();
    virtual const char* Placement() const = 0;
    // The video paid.
    virtual void OnPaid() = 0;
    virtual void OnDeclined() {}

private:
    bool showing_ = false;
};
