/*
 * Starts a separate routine per action, so delays overlap; parameters taken by value live on in
 * the routine's frame.
 */
#include "game/core/DelayedAction.h"

OC_REGISTER_COMPONENT(DelayedAction)

void DelayedAction::Enqueue(float delay, std::function<void()> action) { StartRoutine(Run(delay, std::move(action))); }

oc::Routine DelayedAction::Run(float delay, std::function<void()> action) {
    co_await oc::WaitSeconds(delay);
    if (action) action();
}
