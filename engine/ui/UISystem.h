#pragma once
// UISystem: the engine's canvases, hit testing and pointer clicks.
//
// Drawing order: sorting canvases (root canvases and nested ones that override sorting) in
// ascending sortingOrder, ties in enable order; inside a canvas, parents before children and
// children in sibling order. A hit test walks that order backwards and reports the raycast
// targets under a screen point, topmost first; subtrees under a canvas group that does not
// block raycasts are skipped.
//
// Pointer clicks: a touch that begins and ends over the same button or toggle (the nearest
// one above the topmost hit) clicks it. The desktop client and tests may also ClickAt.
// The screen size lives in the InputSystem; a resize re-places every root canvas.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace oc {

class Canvas;
class Graphic;
class Selectable;
class Transform;

class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    void OnFrameBegin() override;

    // Topmost raycast target under screenPoint (pixels), or null.
    Graphic* Raycast(const Vec2& screenPoint);
    // Every raycast target under screenPoint, topmost first (out is cleared first).
    void RaycastAll(const Vec2& screenPoint, std::vector<Graphic*>& out);
    bool IsPointerOverUI(const Vec2& screenPoint) { return Raycast(screenPoint) != nullptr; }
    // Every active, enabled graphic in drawing order (the window client draws them so).
    void CollectDrawOrder(std::vector<Graphic*>& out);
    // Over UI at the primary pointer (the first touch, else the mouse); false without one.
    bool IsPointerOverUI();
    // Clicks the control under screenPoint as a tap would. True when one took the click.
    bool ClickAt(const Vec2& screenPoint);
    // The control a click at screenPoint would reach (interactable or not), or null.
    Selectable* SelectableAt(const Vec2& screenPoint);

    // Re-places the root canvases over the current screen.
    void ApplyScreenLayout();

    // Canvases register while enabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    std::uint64_t NextSerial() { return ++serial_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    void SortedCanvases();
    bool Walk(Transform& node, const Vec2& p, std::vector<Graphic*>* all, Graphic** top, bool isRoot);
    void WalkDraw(Transform& node, std::vector<Graphic*>& out, bool isRoot);

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Graphic*> scratch_;
    struct Press {
        int fingerId;
        Ref<Selectable> target;
    };
    std::vector<Press> presses_;
    std::uint64_t serial_ = 0;
    EventToken resizeToken_ = 0;
};

}  // namespace oc
