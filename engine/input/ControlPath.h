#pragma once
// Control paths name the controls that bindings and on-screen controls refer to:
//   "<Keyboard>/a" ... "/z", "/0" ... "/9", "/space", "/enter", "/escape", "/tab",
//   "/backspace", "/leftShift", "/rightShift", "/shift", "/leftCtrl", "/rightCtrl", "/ctrl",
//   "/leftAlt", "/rightAlt", "/alt", "/upArrow", "/downArrow", "/leftArrow", "/rightArrow",
//   "/f1" ... "/f12"   ("shift", "ctrl" and "alt" are either key of the pair)
//   "<Gamepad>/buttonSouth", "/buttonEast", "/buttonWest", "/buttonNorth", "/leftShoulder",
//   "/rightShoulder", "/leftTrigger", "/rightTrigger", "/start", "/select",
//   "/leftStickPress", "/rightStickPress", "/dpad/up", "/dpad/down", "/dpad/left",
//   "/dpad/right", "/leftStick/up", "/leftStick/down", "/leftStick/left",
//   "/leftStick/right" and the same four of "/rightStick"
// A stick direction's value is the stick's component that way (0..1). A control counts as
// pressed at 0.5 or more. Device and control names are matched without regard to case.

#include <string>
#include <string_view>

namespace oc {

class ControlPath {
public:
    // The control's index, or -1 for an unknown path.
    static int Resolve(std::string_view path);
    // The canonical path of a control index ("" when out of range).
    static const std::string& Name(int control);
    static int Count();
    static bool IsKeyboard(int control);
    // Index of a keyboard key or a gamepad control by its short name ("x", "buttonEast").
    static int Key(std::string_view name);
    static int GamepadControl(std::string_view name);

    // The two keys a combined key ("ctrl") stands for, or -1.
    static void Parts(int control, int& a, int& b);
    // Stick directions: which stick (0 left, 1 right, -1 not a direction) and axis sign.
    static int StickOf(int control, int& axis, float& sign);

    static constexpr float kPressPoint = 0.5f;
};

}  // namespace oc
