/*
 * Links a button's click event to a tween restart from OnStart until OnDestroy, filling references
 * that content left empty from its own object.
 */
#include "game/core/ButtonAnimOnClick.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"

OC_REGISTER_COMPONENT(ButtonAnimOnClick)

void ButtonAnimOnClick::DeclareFields(oc::Fields<ButtonAnimOnClick>& f) {
    f.Add("button", &ButtonAnimOnClick::button);
    f.Add("tween", &ButtonAnimOnClick::tween);
}

void ButtonAnimOnClick::OnStart() {
    if (!button) button = GetComponent<oc::Button>();
    if (!tween) tween = GetComponent<oc::TweenAnimation>();
    if (!button) return;
    button->onClick.Subscribe(this, &ButtonAnimOnClick::OnClick);
    subscribed_ = true;
}

void ButtonAnimOnClick::OnDestroy() {
    // The flag limits this to a subscription really made in OnStart; the button is tested again
    // before use.
    if (subscribed_ && button) button->onClick.Unsubscribe(this, &ButtonAnimOnClick::OnClick);
}

void ButtonAnimOnClick::OnClick() {
    if (tween) tween->Restart();
}
