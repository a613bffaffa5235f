/*
 * Derives a UI element's rectangle from its parent's and converts between anchored, local, world
 * and screen coordinates. Nothing is cached: each size query climbs the chain of parent
 * rectangles, so a change to an ancestor's size shows at once. Positions live in the Transform, so
 * a parent's resize leaves local positions alone but shifts the anchored ones. To keep the
 * anchored ones, call CaptureLayout before the resize and RestoreLayout after it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace oc {

void RectTransform::DeclareFields(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin);
    f.Add("anchorMax", &RectTransform::anchorMax);
    f.Add("pivot", &RectTransform::pivot);
    f.Add("sizeDelta", &RectTransform::sizeDelta);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition_);
}

void RectTransform::OnCreate() {
    // Without the field in content the node's own position stands. Clearing the flag makes the
    // placement happen once.
    if (!anchoredPosition_.pending) return;
    anchoredPosition_.pending = false;
    SetAnchoredPosition(anchoredPosition_.value);
}

RectTransform* RectTransform::Of(const Object& object) { return object.GetComponent<RectTransform>(); }

RectTransform* RectTransform::parentRectTransform() const {
    const Transform* p = transform().parent();
    return p ? p->object().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    // With a parent of 800x600, anchors (0,0) to (1,1) and sizeDelta (-20,-20), the size is
    // 780x580; a centred pivot then puts min at (-390,-290).
    const Vec2 s = pr.size * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot * s, s};
}

Vec2 RectTransform::anchorReference() const {
    const Rect pr = parentRect();
    // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.25 give 0.25 of
    // the parent's extent, measured from its min corner.
    const Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.min + pr.size * a;
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& lp = transform().localPosition();
    return Vec2(lp.x, lp.y) - anchorReference();
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    const Vec2 v = anchorReference() + p;
    const Vec3& lp = transform().localPosition();
    transform().SetLocalPosition(Vec3(v.x, v.y, lp.z));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    const Rect pr = parentRect();
    // Solves rect()'s size formula for sizeDelta: width 500 under an 800-wide parent with anchors
    // 0 and 1 stores -300.
    sizeDelta[axis] = size - pr.size[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    const Rect r = rect();
    const Vec2 mn = r.min, mx = r.max();
    const Transform& t = transform();
    corners[0] = t.TransformPoint(Vec3(mn.x, mn.y, 0));
    corners[1] = t.TransformPoint(Vec3(mn.x, mx.y, 0));
    corners[2] = t.TransformPoint(Vec3(mx.x, mx.y, 0));
    corners[3] = t.TransformPoint(Vec3(mx.x, mn.y, 0));
}

bool RectTransform::ScreenPointToLocalPoint(const Vec2& screenPoint, Vec2& localPoint) const {
    // A screen canvas looks along +z: intersect that ray with the rectangle's plane.
    const Transform& t = transform();
    const Vec3 o = t.InverseTransformPoint(Vec3(screenPoint.x, screenPoint.y, 0));
    const Vec3 d = t.InverseTransformVector(Vec3(0, 0, 1));
    // The ray runs parallel to the plane, so dividing by d.z is ruled out; a point is found only
    // if the ray already lies in the plane.
    if (std::abs(d.z) < 1e-6f) {
        if (std::abs(o.z) > 1e-4f) return false;
        localPoint = Vec2(o.x, o.y);
        return true;
    }
    const float k = -o.z / d.z;
    localPoint = Vec2(o.x + d.x * k, o.y + d.y * k);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(true); }

CanvasScaler* RectTransform::canvasScalerRoot() const { return object().GetComponentInParent<CanvasScaler>(true); }

void RectTransform::CaptureLayout(std::vector<Vec2>& positions) const {
    for (Transform* c : transform().children()) {
        if (RectTransform* r = Of(c->object())) {
            positions.push_back(r->anchoredPosition());
            r->CaptureLayout(positions);
        }
    }
}

namespace {
void Restore(const RectTransform& parent, const std::vector<Vec2>& positions, std::size_t& i) {
    for (Transform* c : parent.transform().children()) {
        if (RectTransform* r = RectTransform::Of(c->object())) {
            // The index is shared through the whole recursion and visits elements in
            // CaptureLayout's order, so the hierarchy must not change between the two calls. A
            // list that is too short leaves the remaining elements where they are.
            if (i >= positions.size()) return;
            r->SetAnchoredPosition(positions[i++]);
            Restore(*r, positions, i);
        }
    }
}
}  // namespace

void RectTransform::RestoreLayout(const std::vector<Vec2>& positions) const {
    std::size_t i = 0;
    Restore(*this, positions, i);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::RectTransform)
