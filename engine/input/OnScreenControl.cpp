/*
 * Keeps a widget registered with the InputSystem while enabled and decides which finger holds it.
 * TrackHold uses Hits to claim a new finger and sets controlValue_, which the InputSystem reads
 * right after ProcessTouches.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace oc {

InputSystem* OnScreenControl::input() const { return engine().system<InputSystem>(); }

void OnScreenControl::OnEnable() {
    if (InputSystem* i = input()) i->Register(this);
}

void OnScreenControl::OnDisable() {
    if (InputSystem* i = input()) i->Unregister(this);
    ReleaseTouch();
    controlValue_ = 0;
}

bool OnScreenControl::Hits(const Vec2& p) const {
    if (UISystem* ui = engine().system<UISystem>())
        if (Graphic* g = ui->Raycast(p)) return g->transform().IsChildOf(transform());
    const RectTransform* r = GetComponent<RectTransform>();
    return r && r->ContainsScreenPoint(p);
}

void OnScreenControl::TrackHold(const std::vector<Touch>& touches) {
    if (holdFinger_ >= 0) {
        const Touch* mine = nullptr;
        for (const Touch& t : touches)
            if (t.fingerId == holdFinger_) mine = &t;
        if (!mine || mine->phase == TouchPhase::Ended || mine->phase == TouchPhase::Cancelled) holdFinger_ = -1;
    }
    // Runs after the release check, so a finger that begins in the frame the old one ends takes
    // over and the value stays 1 without a gap.
    if (holdFinger_ < 0)
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && Hits(t.position)) {
                holdFinger_ = t.fingerId;
                break;
            }
    controlValue_ = (holdFinger_ >= 0 || heldByCode_) ? 1.0f : 0.0f;
}

}  // namespace oc
