#pragma once
// What the screens owner needs of the HUD's focus highlight to show a tutorial spotlight: lift
// one button above everything (ringed, pointed at, the rest dimmed, as asked), put it back, and
// tell what is lifted. The HUD's UIFocusUtility implements it; the HUD root hands it out.

namespace oc {
class Button;
class Object;
}  // namespace oc

class IFocusHighlight {
public:
    virtual ~IFocusHighlight() = default;
    // Lifts target onto the focus canvas at canvasOrder with a white ring; false when nothing
    // is in focus afterwards (the element could not be lifted).
    virtual bool Highlight(oc::Button& target, int canvasOrder, bool useRing, bool usePointer, bool useBG) = 0;
    // Puts the lifted element back, when one is lifted.
    virtual void EndHighlight() = 0;
    virtual bool IsHighlighting() const = 0;
    // The lifted element's object, or null.
    virtual const oc::Object* HighlightedTarget() const = 0;
};
