#pragma once
// Turns SDL's keyboard, mouse, touch and game-controller events into the engine's input feed.
// The mouse's left button acts as finger 0, so clicks reach buttons and swipes reach the
// camera; WASD and the arrow keys move the "Movement" joystick's axes through the left stick.
// With the joystick hidden they write the joystick's axes themselves.

union SDL_Event;

namespace oc {
class InputSystem;
}

namespace overcity::client {

class SdlInputMap {
public:
    // Feeds one event; screenHeight flips SDL's top-left y into the engine's bottom-left y.
    void Feed(const SDL_Event& e, oc::InputSystem& input, int screenHeight);
    // Per frame: the movement keys as the left stick.
    void Update(oc::InputSystem& input);

private:
    // What the controller input reads: the axes the on-screen joystick publishes.
    static constexpr const char* kHorizontalAxis = "VirtualHorizontal";
    static constexpr const char* kVerticalAxis = "VirtualVertical";
    bool w_ = false, a_ = false, s_ = false, d_ = false;
    bool mouseDown_ = false;
    void* pad_ = nullptr;
};

}  // namespace overcity::client
