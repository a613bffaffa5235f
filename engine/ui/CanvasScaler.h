#pragma once
// CanvasScaler: the scale of a root canvas. With scaleMode ScaleWithScreenSize (the default)
// the canvas keeps the reference resolution's layout: its scale blends between the width
// ratio and the height ratio (matchWidthOrHeight 0 matches width, 1 height) geometrically.
// ConstantPixelSize uses scaleFactor as is. It marks the root of a canvas tree: every element
// finds it with RectTransform::canvasScalerRoot().
//
// Content fields: "scaleMode" (0 constant pixel size, 1 scale with screen size),
// "referenceResolution" ([1920, 1080]), "matchWidthOrHeight" (0..1, 0.5), "scaleFactor" (1).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class CanvasScaler : public Component {
    OC_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    static void DeclareFields(Fields<CanvasScaler>& f);
    void OnEnable() override;

    // Screen pixels per UI unit for the engine's current screen size.
    float ComputeScaleFactor() const;
};

}  // namespace oc
