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

}  // namespace oc
