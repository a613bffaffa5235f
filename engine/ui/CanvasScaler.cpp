/*
 * Computes the scale that Canvas::scaleFactor() reads when a canvas lays itself out.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace oc {

void CanvasScaler::DeclareFields(Fields<CanvasScaler>& f) {
    f.Add("scaleMode", &CanvasScaler::scaleMode);
    f.Add("referenceResolution", &CanvasScaler::referenceResolution);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    f.Add("scaleFactor", &CanvasScaler::scaleFactor);
}

void CanvasScaler::OnEnable() {
    // The canvas may have been laid out before this scaler was added, so it is laid out again.
    if (Canvas* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->ApplyScreenLayout();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const InputSystem* input = engine().system<InputSystem>();
    const float w = input ? static_cast<float>(input->screenWidth()) : 1920.0f;
    const float h = input ? static_cast<float>(input->screenHeight()) : 1080.0f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(w / referenceResolution.x);
    const float lh = std::log2(h / referenceResolution.y);
    // A 3840x1080 screen against 1920x1080 has lw = 1 and lh = 0; with m = 0.5 the scale is 2^0.5,
    // about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::CanvasScaler)
