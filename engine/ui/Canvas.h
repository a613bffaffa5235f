#pragma once
// Canvas: a layer of UI drawn over the screen. Root canvases (no canvas above them) place
// themselves so that world coordinates are screen pixels: their rectangle covers the screen,
// scaled by the CanvasScaler on the same object. Canvases draw in ascending sortingOrder
// (equal orders in the order they were enabled); a nested canvas draws with its parent
// unless overrideSorting gives it its own order.
//
// Content fields: "sortingOrder" (int, 0), "overrideSorting" (bool, false).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class RectTransform;

class Canvas : public Component {
    OC_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    static void DeclareFields(Fields<Canvas>& f);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // Draws as its own layer (a root canvas or one that overrides sorting).
    bool isSortingCanvas() const { return isRootCanvas() || overrideSorting; }
    // Screen pixels per UI unit (the scaler's factor for a root canvas, else the root's).
    float scaleFactor() const;
    RectTransform& rectTransform() const;
    // Places a root canvas over the screen of its engine, keeping children's anchored positions.
    void ApplyScreenLayout();

    // Enable order, used to break sortingOrder ties.
    std::uint64_t enableSerial() const { return enableSerial_; }

private:
    std::uint64_t enableSerial_ = 0;
};

}  // namespace oc
