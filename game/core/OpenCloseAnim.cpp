/*
 * Looks up the object's tween once in OnStart; Open and Close then drive that stored reference and
 * skip it while null.
 */
#include "game/core/OpenCloseAnim.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenAnimation.h"

OC_REGISTER_COMPONENT(OpenCloseAnim)

void OpenCloseAnim::OnStart() {
    tween_ = GetComponent<oc::TweenAnimation>();
    if (!tween_) return;
    tween_->SetAutoPlay(false);
    tween_->SetAutoKill(false);
}

void OpenCloseAnim::Open() {
    if (tween_) tween_->Restart();
}

void OpenCloseAnim::Close() {
    if (tween_) tween_->PlayBackwards();
}
