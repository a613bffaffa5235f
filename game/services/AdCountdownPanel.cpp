/*
 * Runs the countdown as a small state machine on currentTimer: a positive value is counting,
 * exactly 0 is due, and -1 is idle. StartCountdown arms it, OnUpdate lowers it and refreshes fill
 * and text, and the frame after it reaches 0 OnUpdate hands over to the derived panel's
 * OnCountdownEnd.
 */
#include "game/services/AdCountdownPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void AdCountdownPanel::DeclareFields(oc::Fields<AdCountdownPanel>& f) {
    f.Add("progressDisplay", &AdCountdownPanel::progressDisplay);
    f.Add("timer", &AdCountdownPanel::timer);
    f.Add("openAnimation", &AdCountdownPanel::openAnimation);
    f.Add("delayTime", &AdCountdownPanel::delayTime);
}

void AdCountdownPanel::StartCountdown() {
    currentTimer = delayTime;
    if (progressDisplay) progressDisplay->SetFillAmount(1);
    ShowTime();
    object().SetActive(true);
}

void AdCountdownPanel::Close() {
    currentTimer = -1;
    object().SetActive(false);
}

void AdCountdownPanel::OnUpdate() {
    // The exact comparison works because the subtraction below is clamped to 0.
    if (currentTimer == 0) {
        // Set to idle before the hook, so a restart made inside OnCountdownEnd is not overwritten.
        currentTimer = -1;
        if (openAnimation) openAnimation->Restart();
        OnCountdownEnd();
        return;
    }
    if (currentTimer <= 0) return;
    currentTimer = std::max(0.0f, currentTimer - static_cast<float>(engine().time().deltaTime()));
    // With delayTime 5 and 1.2 left, the fill is 0.24 and the text says 2 seconds.
    if (progressDisplay) progressDisplay->SetFillAmount(delayTime > 0 ? currentTimer / delayTime : 0);
    ShowTime();
}

void AdCountdownPanel::ShowTime() {
    if (!timer) return;
    // Every frame while it counts: formatted on the stack.
    char text[96];
    const auto end = fmt::format_to_n(text, sizeof text, "{}{} seconds", TextPrefix(),
                                      static_cast<int>(std::ceil(currentTimer)));
    // end.size is the untruncated length, so it is capped at the buffer.
    timer->SetText(std::string_view(text, end.size < sizeof text ? end.size : sizeof text));
}
