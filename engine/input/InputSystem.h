#pragma once
// InputSystem: keyboard, gamepad, touches, on-screen controls, virtual axes, action maps
// and the screen size, as per-frame state.
//
// The runner (or a test) feeds device state before Engine::Step: SetKey, SetGamepadButton,
// SetLeftStick/SetRightStick, SetControl, TouchDown/TouchMove/TouchUp/TouchCancel,
// SetMousePosition. At the start of the frame (OnFrameBegin) the system:
//   1. turns the fed fingers into this frame's touches: a new finger is Began (even if it
//      was lifted again before the frame: it then ends in the next frame), a finger that
//      moved is Moved, one that did not is Stationary, a lifted one is Ended (Cancelled)
//      for one frame and then gone;
//   2. lets the enabled on-screen controls (joysticks, on-screen buttons) read the touches;
//   3. takes each control's value as the largest of its device and on-screen values and
//      derives the press and release edges of this frame;
//   4. raises the actions of the enabled action maps: performed on press, cancelled on
//      release. An action bound to several controls stays pressed while any of them is.
// Handlers therefore run at the start of the frame, before physics and per-frame handlers.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualAxis.h"

namespace oc {

class InputActionMap;
class OnScreenControl;
class Joystick;

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    void OnFrameBegin() override;

    // --- device feed (before Step) ---
    // Key names as in ControlPath ("x", "space", "leftCtrl"); false for an unknown name.
    bool SetKey(std::string_view key, bool down);
    bool SetGamepadButton(std::string_view button, bool down);
    void SetLeftStick(const Vec2& value);
    void SetRightStick(const Vec2& value);
    // Any control by path ("<Gamepad>/leftTrigger"), value 0..1; false for an unknown path.
    bool SetControl(std::string_view path, float value);
    // Releases every key, button and stick and lifts every finger.
    void ReleaseAll();

    void TouchDown(int fingerId, const Vec2& position);
    void TouchMove(int fingerId, const Vec2& position);
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);
    void SetMousePosition(const Vec2& position);

    // --- this frame's state ---
    float ControlValue(int control) const;
    bool IsPressed(int control) const;
    bool WasPressedThisFrame(int control) const;
    bool WasReleasedThisFrame(int control) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // A key or gamepad button went down this frame.
    bool anyKeyDown() const { return anyDown_; }
    Vec2 leftStick() const { return sticks_[0]; }
    Vec2 rightStick() const { return sticks_[1]; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int fingerId) const;
    // The first touch's position, else the mouse position once one was fed.
    bool PrimaryPointer(Vec2& position) const;
    Vec2 mousePosition() const { return mouse_; }

    // --- screen ---
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Pixels; non-positive sizes are refused. Raises screenResized when it changed.
    void SetScreenSize(int width, int height);
    Event<> screenResized;

    // --- virtual axes ---
    // The axis named `name`, created on first use.
    VirtualAxis& GetOrCreateAxis(std::string_view name);
    VirtualAxis* FindAxis(std::string_view name) const;
    // The axis value, 0 for an axis that does not exist.
    float GetAxis(std::string_view name) const;

    // --- on-screen joysticks by name ---
    void RegisterJoystick(std::string_view name, Joystick* joystick);
    void UnregisterJoystick(Joystick* joystick);
    Joystick* FindJoystick(std::string_view name) const;

    // --- registrations (on-screen controls while enabled, action maps while enabled) ---
    void Register(OnScreenControl* control);
    void Unregister(OnScreenControl* control);
    void Register(InputActionMap* map);
    void Unregister(InputActionMap* map);

    Engine& engine() const { return engine_; }

private:
    struct Finger {
        Touch touch;
        Vec2 fed{0, 0};
        bool reported = false, lifted = false, cancelled = false, finished = false;
    };
    Finger* FindFinger(int fingerId);
    void UpdateTouches();
    void UpdateControls();

    Engine& engine_;
    std::vector<float> fed_, onScreen_, value_, previous_;
    // Per control, read every frame: the stick half it follows and the keys it combines
    // ("ctrl" is either ctrl key), from ControlPath once.
    struct ControlInfo {
        int stick = -1, axis = 0;
        float sign = 1;
        int partA = -1, partB = -1;
    };
    std::vector<ControlInfo> info_;
    Vec2 fedSticks_[2]{}, sticks_[2]{};
    bool anyDown_ = false;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vec2 mouse_{0, 0};
    bool hasMouse_ = false;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    std::map<std::string, std::unique_ptr<VirtualAxis>, std::less<>> axes_;
    std::vector<std::pair<std::string, Joystick*>> joysticks_;
    std::vector<OnScreenControl*> onScreenControls_;
    std::vector<OnScreenControl*> onScreenScratch_;
    std::vector<InputActionMap*> maps_;
    std::vector<InputActionMap*> mapScratch_;
};

}  // namespace oc
