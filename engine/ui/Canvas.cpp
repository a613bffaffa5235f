/*
 * Registers enabled canvases with the UISystem and fits a root canvas to the screen. Whether a
 * canvas is a root is worked out from its ancestors at each call, so the answer follows
 * reparenting and enabling.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace oc {

void Canvas::DeclareFields(Fields<Canvas>& f) {
    f.Add("sortingOrder", &Canvas::sortingOrder);
    f.Add("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (UISystem* ui = engine().system<UISystem>()) {
        // A new serial at each enable puts a re-enabled canvas after the others of equal
        // sortingOrder.
        enableSerial_ = ui->NextSerial();
        ui->Register(this);
    }
    if (isRootCanvas()) ApplyScreenLayout();
}

void Canvas::OnDisable() {
    if (UISystem* ui = engine().system<UISystem>()) ui->Unregister(this);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->object().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    // Overwrites root on the way up, so the topmost enabled canvas supplies the scaler.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->object().GetComponent<Canvas>(); c && c->enabled()) root = c;
    const CanvasScaler* s = root->GetComponent<CanvasScaler>();
    return s ? s->ComputeScaleFactor() : 1.0f;
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* r = GetComponent<RectTransform>();
    if (!r) r = object().AddComponent<RectTransform>();
    return *r;
}

void Canvas::ApplyScreenLayout() {
    if (!isRootCanvas()) return;
    const InputSystem* input = engine().system<InputSystem>();
    const Vec2 screen = input ? Vec2(input->screenWidth(), input->screenHeight()) : Vec2(1920, 1080);
    const float s = scaleFactor();
    RectTransform& r = rectTransform();
    std::vector<Vec2> layout;
    // Must come before the rectangle changes below; RestoreLayout needs the old state.
    r.CaptureLayout(layout);
    r.anchorMin = r.anchorMax = Vec2(0.5f, 0.5f);
    // A 1920x1080 screen with s = 1.5 gives 1280x720 units, which the local scale of 1.5 stretches
    // over the screen again; a centred pivot lands at (960, 540).
    r.sizeDelta = screen / s;
    Transform& t = transform();
    t.SetPosition(Vec3(screen * r.pivot, 0));
    t.SetRotation(Quat(1, 0, 0, 0));
    t.SetLocalScale(Vec3(s, s, s));
    r.RestoreLayout(layout);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Canvas)
