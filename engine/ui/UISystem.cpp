/*
 * Answers drawing-order queries, hit tests and clicks from one list of registered canvases. Each
 * query first rebuilds the sorted layers, then walks the object tree under each layer: forwards to
 * collect what is drawn, backwards to find what lies under a point. Clicks build on the hit test:
 * the topmost graphic leads to the control above it. At frame begin, touches pass through the same
 * path, with the pressed control remembered per finger until release.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace oc {

UISystem::UISystem(Engine& engine) : engine_(engine) {}

UISystem::~UISystem() {
    // The resize callback captures this, so it must be removed before the object goes. A zero
    // token means nothing was subscribed.
    if (InputSystem* input = engine_.system<InputSystem>(); input && resizeToken_)
        input->screenResized.Unsubscribe(resizeToken_);
}

void UISystem::Register(Canvas* canvas) {
    // A canvas listed twice would be walked twice, giving duplicate graphics.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    // Subscribes once, at the first registration that finds an input system; until then each
    // registration tries again.
    if (!resizeToken_)
        if (InputSystem* input = engine_.system<InputSystem>())
            resizeToken_ = input->screenResized.Subscribe([this] { ApplyScreenLayout(); });
}

void UISystem::Unregister(Canvas* canvas) { std::erase(canvases_, canvas); }

void UISystem::ApplyScreenLayout() {
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) c->ApplyScreenLayout();
}

// Refills sorted_, which the queries share, so no query may start while another is iterating over
// it.
void UISystem::SortedCanvases() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->isSortingCanvas()) sorted_.push_back(c);
    // std::sort is not stable, hence the explicit tie-break: (order 0, serial 3), (5, 1), (0, 2)
    // becomes serials 2, 3, 1.
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial() < b->enableSerial();
    });
}

// Walks a canvas subtree topmost first: children last to first, each before its parent.
// Stops at the first hit when only the top one is wanted.
bool UISystem::Walk(Transform& node, const Vec2& p, std::vector<Graphic*>* all, Graphic** top, bool isRoot) {
    Object& o = node.object();
    if (!o.activeInHierarchy()) return false;
    // The layer's own node skips this check, or a canvas that overrides sorting would reject
    // itself.
    if (!isRoot) {
        // A disabled nested canvas hides its subtree; one that overrides sorting is its own layer.
        const Canvas* c = o.GetComponent<Canvas>();
        if (c && (!c->enabled() || c->overrideSorting)) return false;
    }
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    const auto& children = node.children();
    // Children are visited without testing this node's rectangle, so one that sticks out of its
    // parent can still be hit.
    for (std::size_t i = children.size(); i-- > 0;)
        if (Walk(*children[i], p, all, top, false)) return true;
    const auto& comps = o.components();
    for (std::size_t i = comps.size(); i-- > 0;) {
        auto* g = ComponentTypes::Cast<Graphic>(comps[i].get());
        if (!g || !g->IsRaycastHit(p)) continue;
        // When collecting, the walk never returns true, so it covers the whole subtree and top may
        // be null.
        if (all) all->push_back(g);
        else {
            *top = g;
            return true;
        }
    }
    return false;
}

// Parents before children, children in sibling order: the reverse of a hit test's walk.
void UISystem::WalkDraw(Transform& node, std::vector<Graphic*>& out, bool isRoot) {
    Object& o = node.object();
    if (!o.activeInHierarchy()) return;
    if (!isRoot) {
        const Canvas* c = o.GetComponent<Canvas>();
        if (c && (!c->enabled() || c->overrideSorting)) return;
    }
    // blocksRaycasts plays no part here: a subtree hidden from hit tests is still drawn.
    for (const auto& comp : o.components())
        if (auto* g = ComponentTypes::Cast<Graphic>(comp.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : node.children()) WalkDraw(*child, out, false);
}

void UISystem::CollectDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    SortedCanvases();
    for (Canvas* c : sorted_)
        if (c->isActiveAndEnabled()) WalkDraw(c->transform(), out, true);
}

void UISystem::RaycastAll(const Vec2& screenPoint, std::vector<Graphic*>& out) {
    out.clear();
    SortedCanvases();
    for (std::size_t i = sorted_.size(); i-- > 0;) {
        Canvas* c = sorted_[i];
        // Walk starts at the canvas and cannot see groups above a nested one, so they are asked
        // about here.
        if (!CanvasGroup::AllowsRaycasts(c->object())) continue;
        Walk(c->transform(), screenPoint, &out, nullptr, true);
    }
}

Graphic* UISystem::Raycast(const Vec2& screenPoint) {
    SortedCanvases();
    Graphic* top = nullptr;
    for (std::size_t i = sorted_.size(); i-- > 0;) {
        Canvas* c = sorted_[i];
        if (!CanvasGroup::AllowsRaycasts(c->object())) continue;
        if (Walk(c->transform(), screenPoint, nullptr, &top, true)) return top;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() {
    const InputSystem* input = engine_.system<InputSystem>();
    Vec2 p;
    return input && input->PrimaryPointer(p) && IsPointerOverUI(p);
}

Selectable* UISystem::SelectableAt(const Vec2& screenPoint) {
    Graphic* g = Raycast(screenPoint);
    // Only the topmost hit counts: a graphic with no control above it shields the controls it
    // covers.
    return g ? g->object().GetComponentInParent<Selectable>() : nullptr;
}

bool UISystem::ClickAt(const Vec2& screenPoint) {
    Selectable* s = SelectableAt(screenPoint);
    if (!s || !s->IsInteractable()) return false;
    s->OnPointerClick();
    return true;
}

void UISystem::OnFrameBegin() {
    const InputSystem* input = engine_.system<InputSystem>();
    if (!input) return;
    for (const Touch& t : input->touches()) {
        if (t.phase == TouchPhase::Began) {
            // Keeps at most one press per finger, which lets the release loop stop at its first
            // match.
            std::erase_if(presses_, [&](const Press& p) { return p.fingerId == t.fingerId; });
            if (Selectable* s = SelectableAt(t.position)) presses_.push_back({t.fingerId, s});
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            for (std::size_t i = 0; i < presses_.size(); ++i) {
                if (presses_[i].fingerId != t.fingerId) continue;
                // Copied out because the erase destroys the entry, which is gone before the click
                // handler runs.
                Ref<Selectable> target = presses_[i].target;
                presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
                // Pressing A and releasing over B clicks neither; sliding off A and back clicks A.
                // The target is tested first because SelectableAt may return null too, and two
                // nulls would compare equal.
                if (t.phase == TouchPhase::Ended && target && SelectableAt(t.position) == target.get() &&
                    target->IsInteractable())
                    target->OnPointerClick();
                break;
            }
        }
    }
}

}  // namespace oc
