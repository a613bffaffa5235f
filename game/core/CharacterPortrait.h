#pragma once
// A character's picture for the selection and trial screens, drawn by the program from its
// body template: every renderer of the body seen from the front (boxes and cylinders as
// rectangles, spheres as ellipses, capsules as a rectangle with round ends) in its material's
// colour, fitted into a square over a backdrop of the body's colour, darkened.

namespace oc {
class Object;
class Sprite;
}  // namespace oc

class CharacterPortrait {
public:
    // Share of the square the figure fills, centred.
    static constexpr float kFill = 0.8f;
    // How much darker than the figure the backdrop is (0: as bright, 1: black).
    static constexpr float kBackdropShade = 0.6f;

    // Draws body (a template root) into the sprite's shapes, replacing them; a body without
    // renderers gets the backdrop alone.
    static void Draw(const oc::Object& body, oc::Sprite& into);
};
