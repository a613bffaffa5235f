/*
 * Translates SDL events into the engine's input: named keys, touches from mouse and fingers, and a
 * game controller. Feed handles one event at a time and passes most of it straight on, but also
 * remembers the held W, A, S and D keys and the opened pad. Update turns that memory and the pad's
 * left stick into one movement vector, so events fed after it count from the next Update on.
 */
#include "apps/client/SdlInputMap.h"

#include <cstring>
#include <string>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"

namespace overcity::client {

namespace {

// Null means the key has no name here and Feed ignores it. Letters, digits and F1 to F12 are named
// in Feed instead.
const char* KeyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "enter";
        case SDLK_ESCAPE: return "escape";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_LSHIFT: return "leftShift";
        case SDLK_RSHIFT: return "rightShift";
        case SDLK_LCTRL: return "leftCtrl";
        case SDLK_RCTRL: return "rightCtrl";
        case SDLK_LALT: return "leftAlt";
        case SDLK_RALT: return "rightAlt";
        case SDLK_UP: return "upArrow";
        case SDLK_DOWN: return "downArrow";
        case SDLK_LEFT: return "leftArrow";
        case SDLK_RIGHT: return "rightArrow";
        default: return nullptr;
    }
}

// Null for buttons without a name, which Feed drops. The triggers are missing because SDL reports
// them as axes.
const char* PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return nullptr;
    }
}

// Scales to -1..1 with a dead zone: 4915 is just under 0.15 and gives 0, while 4916 gives about
// 0.15, without rescaling. The clamp is for -32768, which would come out slightly below -1.
float Axis(Sint16 v) {
    const float f = static_cast<float>(v) / 32767.0f;
    return f > -0.15f && f < 0.15f ? 0.0f : (f < -1 ? -1 : f);
}

}  // namespace

void SdlInputMap::Feed(const SDL_Event& e, oc::InputSystem& input, int h) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated downs, which are not new presses.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode k = e.key.keysym.sym;
            // Movement keys are remembered for Update and still sent as ordinary keys below.
            // Keycodes follow the keyboard layout, not the physical position.
            if (k == SDLK_w) w_ = down;
            if (k == SDLK_a) a_ = down;
            if (k == SDLK_s) s_ = down;
            if (k == SDLK_d) d_ = down;
            if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
                // SDL's codes for letters and digits are their ASCII characters, lower case, so
                // the code itself is the one-character name.
                const char name[2] = {static_cast<char>(k), 0};
                input.SetKey(name, down);
            } else if (k >= SDLK_F1 && k <= SDLK_F12) {
                input.SetKey(fmt::format("f{}", k - SDLK_F1 + 1), down);
            } else if (const char* n = KeyName(k)) {
                input.SetKey(n, down);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse with this id. Skipping it keeps one touch
            // from counting twice, as it arrives as a finger event too.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                // SDL counts y down from the top and the engine gets it from the bottom: with h =
                // 720, y = 20 becomes 700.
                input.TouchDown(0, {static_cast<float>(e.button.x), static_cast<float>(h - e.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not taken as a touch must not end finger 0.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                mouseDown_ = false;
                input.TouchUp(0);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y)});
            // Moving without the button held updates just the pointer position, not a touch.
            if (mouseDown_) input.TouchMove(0, {static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Real touches take ids above the mouse's finger 0.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
            int w = 0, hh = 0;
            SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID);
            // Finger positions are fractions of the window: in 1280 by 720, (0.25, 0.1) becomes
            // (320, 648). If the window is not found the size stays 0 and the point is (0, 0).
            if (win) SDL_GetWindowSize(win, &w, &hh);
            const oc::Vec2 p{e.tfinger.x * static_cast<float>(w), static_cast<float>(hh) * (1.0f - e.tfinger.y)};
            if (e.type == SDL_FINGERDOWN) input.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input.TouchMove(id, p);
            else input.TouchUp(id);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event, which is the device index that opening needs. One pad is kept at a
            // time; if opening fails, pad_ stays null and the next added device is tried.
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* b = PadButton(e.cbutton.button)) input.SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto* pad = static_cast<SDL_GameController*>(pad_);
            if (!pad) break;
            // Reads the current values from the pad instead of the single axis in the event, so
            // the right stick's x and y are sent together.
            const auto get = [pad](SDL_GameControllerAxis a) { return Axis(SDL_GameControllerGetAxis(pad, a)); };
            // SDL's stick y is positive downwards, hence the minus.
            input.SetRightStick({get(SDL_CONTROLLER_AXIS_RIGHTX), -get(SDL_CONTROLLER_AXIS_RIGHTY)});
            input.SetControl("<Gamepad>/leftTrigger", std::max(0.0f, get(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
            input.SetControl("<Gamepad>/rightTrigger", std::max(0.0f, get(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
            break;
        }
        default: break;
    }
}

void SdlInputMap::Update(oc::InputSystem& input) {
    // Opposite keys cancel out: W and S together give 0, D alone gives x = 1.
    oc::Vec2 stick{static_cast<float>(d_) - static_cast<float>(a_), static_cast<float>(w_) - static_cast<float>(s_)};
    if (auto* pad = static_cast<SDL_GameController*>(pad_)) {
        const float x = Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        const float y = -Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        // The pad replaces the keys as soon as it leaves the dead zone; the two are not added.
        if (x != 0 || y != 0) stick = {x, y};
    }
    // W and D give (1, 1), length 1.41, which becomes (0.71, 0.71) so that diagonals are no
    // faster. Shorter vectors are kept, so a half-pushed stick stays half.
    if (glm::length(stick) > 1) stick = glm::normalize(stick);
    input.SetLeftStick(stick);
    // The keys and the stick drive the on-screen Movement joystick, which the game reads,
    // unless a finger holds it. While the on-screen controls are hidden (the arrival hides
    // them from the drop until the glide is under way) they go straight to the axes the
    // joystick publishes: the player steers as soon as it is free.
    if (oc::Joystick* j = input.FindJoystick("Movement")) {
        // A zero stick is sent as well, so that releasing the keys is passed on and not just
        // pressing them.
        if (!j->isHeld()) j->SetValue(stick);
    } else {
        input.GetOrCreateAxis(kHorizontalAxis).Update(stick.x);
        input.GetOrCreateAxis(kVerticalAxis).Update(stick.y);
    }
}

}  // namespace overcity::client
