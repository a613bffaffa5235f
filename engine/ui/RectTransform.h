#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle.
//
// Screen space: pixels, origin at the bottom-left corner, y up. A root canvas places itself
// so that world coordinates are screen pixels, so world corners are screen points.
//
// The object's Transform stays the truth for where the element is: its local position is the
// pivot's place relative to the parent rectangle's pivot. The anchored position is derived
// from it: the pivot's offset from the anchor reference point (the anchors' corner of the
// parent rectangle picked by the pivot). Moving the Transform moves the anchored position.
//
// Size: the parent's size times (anchorMax - anchorMin) plus sizeDelta; with equal anchors
// the size is sizeDelta.
//
// Content fields: "anchorMin", "anchorMax", "pivot", "sizeDelta" and "anchoredPosition"
// (placed once, when the element is created; it overrides the node's x and y position).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace oc {

class Canvas;
class CanvasScaler;

// A position read from content, placed once at creation.
struct PendingPlacement {
    Vec2 value{0, 0};
    bool pending = false;
};

template <>
struct FieldIO<PendingPlacement> {
    static void Read(PendingPlacement& m, const Json& j, LoadContext&) {
        ReadFloats(&m.value.x, 2, j, "a vector");
        m.pending = true;
    }
    static void Copy(PendingPlacement& d, const PendingPlacement& s, const CloneMap&) { d = s; }
};

class RectTransform : public Component {
    OC_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    static void DeclareFields(Fields<RectTransform>& f);
    void OnCreate() override;

    // The rectangle of this element in its own local space (pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    // The parent's rectangle in the parent's local space (empty at the origin without one).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // Keeps the pivot where it is.
    void SetSizeDelta(const Vec2& s) { sizeDelta = s; }
    // Sets the size along an axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Corners in world space (screen pixels under a screen canvas): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // The local point of this rectangle (pivot at the origin) under a screen point. False when
    // the rectangle's plane is edge-on to the screen.
    bool ScreenPointToLocalPoint(const Vec2& screenPoint, Vec2& localPoint) const;
    bool ContainsScreenPoint(const Vec2& screenPoint) const;

    // The nearest canvas at or above this element, and the canvas-scaler root above it.
    Canvas* canvas() const;
    CanvasScaler* canvasScalerRoot() const;

    // Re-places every descendant so its anchored position holds after this rectangle
    // changed size (a screen resize). `positions` holds, depth first, what CaptureLayout
    // recorded before the change.
    void CaptureLayout(std::vector<Vec2>& positions) const;
    void RestoreLayout(const std::vector<Vec2>& positions) const;

    static RectTransform* Of(const Object& object);

private:
    Vec2 anchorReference() const;
    PendingPlacement anchoredPosition_;
};

}  // namespace oc
