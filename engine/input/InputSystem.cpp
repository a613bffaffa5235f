/*
 * Collects device input as it is fed and turns it once per frame into a stable state that queries
 * and action maps read. The feed methods write only to the fed values, fed sticks, finger list and
 * mouse position; apart from the mouse, nothing fed shows in queries until OnFrameBegin runs. That
 * call updates touches, then controls, then maps, each step reading the result of the one before.
 * Current and previous control values are kept side by side, and press and release edges come from
 * comparing them.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/OnScreenControl.h"

namespace oc {

// The value vectors and info_ are sized to the control table and share its index, so a control
// index is valid in each of them.
InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    const auto n = static_cast<std::size_t>(ControlPath::Count());
    fed_.assign(n, 0);
    onScreen_.assign(n, 0);
    value_.assign(n, 0);
    previous_.assign(n, 0);
    info_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        ControlInfo& c = info_[i];
        c.stick = ControlPath::StickOf(static_cast<int>(i), c.axis, c.sign);
        ControlPath::Parts(static_cast<int>(i), c.partA, c.partB);
    }
}

InputSystem::~InputSystem() {
    // Maps still registered hold a pointer to this system; clearing it keeps them from calling
    // into a destroyed object.
    for (InputActionMap* m : maps_) m->ForgetSystem();
}

bool InputSystem::SetKey(std::string_view key, bool down) {
    const int c = ControlPath::Key(key);
    if (c < 0) {
        Log::Warning("input: unknown key \"{}\" ignored", key);
        return false;
    }
    // The value persists until it is fed again, so a held key needs no repeat each frame.
    fed_[static_cast<std::size_t>(c)] = down ? 1.0f : 0.0f;
    return true;
}

bool InputSystem::SetGamepadButton(std::string_view button, bool down) {
    const int c = ControlPath::GamepadControl(button);
    if (c < 0) {
        Log::Warning("input: unknown gamepad control \"{}\" ignored", button);
        return false;
    }
    fed_[static_cast<std::size_t>(c)] = down ? 1.0f : 0.0f;
    return true;
}

void InputSystem::SetLeftStick(const Vec2& v) { fedSticks_[0] = glm::clamp(v, Vec2(-1), Vec2(1)); }
void InputSystem::SetRightStick(const Vec2& v) { fedSticks_[1] = glm::clamp(v, Vec2(-1), Vec2(1)); }

bool InputSystem::SetControl(std::string_view path, float value) {
    const int c = ControlPath::Resolve(path);
    if (c < 0) {
        Log::Warning("input: unknown control path \"{}\" ignored", path);
        return false;
    }
    int axis = 0;
    float sign = 1;
    const int stick = ControlPath::StickOf(c, axis, sign);
    // Opposite directions share one signed axis, so a later call replaces an earlier one:
    // leftStick/left at 0.5 stores -0.5 in x, and leftStick/right at 1 then stores 1.
    if (stick >= 0) fedSticks_[stick][axis] = sign * std::clamp(value, 0.0f, 1.0f);
    else fed_[static_cast<std::size_t>(c)] = std::clamp(value, 0.0f, 1.0f);
    return true;
}

void InputSystem::ReleaseAll() {
    std::fill(fed_.begin(), fed_.end(), 0.0f);
    fedSticks_[0] = fedSticks_[1] = Vec2(0);
    // Fingers are marked rather than erased, so each still reports its end in a coming frame.
    for (Finger& f : fingers_) f.lifted = true;
}

// Lifted fingers are skipped, so an id that is reused before the frame starts a new entry while
// the old one finishes its own Ended report.
InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    for (Finger& f : fingers_)
        if (f.touch.fingerId == fingerId && !f.lifted) return &f;
    return nullptr;
}

void InputSystem::TouchDown(int fingerId, const Vec2& position) {
    // A second down for a finger that is already down counts as a move.
    if (Finger* f = FindFinger(fingerId)) {
        f->fed = position;
        return;
    }
    Finger f;
    f.touch.fingerId = fingerId;
    f.touch.position = position;
    f.fed = position;
    fingers_.push_back(f);
}

void InputSystem::TouchMove(int fingerId, const Vec2& position) {
    if (Finger* f = FindFinger(fingerId)) f->fed = position;
}

void InputSystem::TouchUp(int fingerId) {
    if (Finger* f = FindFinger(fingerId)) f->lifted = true;
}

void InputSystem::TouchCancel(int fingerId) {
    if (Finger* f = FindFinger(fingerId)) f->lifted = f->cancelled = true;
}

void InputSystem::SetMousePosition(const Vec2& position) {
    mouse_ = position;
    hasMouse_ = true;
}

void InputSystem::UpdateTouches() {
    // Fingers that reported their end last frame are dropped here, so that final touch stays
    // readable for one whole frame.
    std::erase_if(fingers_, [](const Finger& f) { return f.finished; });
    const float dt = static_cast<float>(engine_.time().realDeltaTime());
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch& t = f.touch;
        // A tap that begins and ends between two frames takes this branch first and the lifted one
        // next time: Began, then Ended, then gone. Moves made before the first report are folded
        // into the starting position with no delta.
        if (!f.reported) {
            f.reported = true;
            t.phase = TouchPhase::Began;
            t.position = f.fed;
            t.deltaPosition = Vec2(0);
            t.deltaTime = 0;
        } else {
            // Must be computed before position is overwritten, since it still holds last frame's
            // place.
            t.deltaPosition = f.fed - t.position;
            t.position = f.fed;
            t.deltaTime = dt;
            if (f.lifted) {
                t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
                f.finished = true;
            } else {
                t.phase = t.deltaPosition != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        touches_.push_back(t);
    }
}

void InputSystem::UpdateControls() {
    // Swapping reuses both buffers without copying. value_ now holds stale numbers, but the loop
    // below overwrites each entry before it is read.
    std::swap(previous_, value_);
    std::fill(onScreen_.begin(), onScreen_.end(), 0.0f);
    // Processing touches may register or unregister controls, which would invalidate iteration
    // over the live list. The copy is walked instead, and the search skips an entry removed
    // meanwhile; one added now waits for the next frame.
    onScreenScratch_ = onScreenControls_;
    for (OnScreenControl* c : onScreenScratch_) {
        if (std::find(onScreenControls_.begin(), onScreenControls_.end(), c) == onScreenControls_.end()) continue;
        c->ProcessTouches(touches_);
        const int id = c->control();
        // Several on-screen controls may drive the same control; the largest value wins.
        if (id >= 0) onScreen_[static_cast<std::size_t>(id)] = std::max(onScreen_[static_cast<std::size_t>(id)], c->controlValue());
    }
    sticks_[0] = fedSticks_[0];
    sticks_[1] = fedSticks_[1];
    anyDown_ = false;
    const int n = ControlPath::Count();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        float v = std::max(fed_[k], onScreen_[k]);
        const ControlInfo& c = info_[k];
        // A direction takes only its own half of the axis: with x at -0.5, left reads 0.5 and
        // right reads 0.
        if (c.stick >= 0) v = std::max(v, std::max(0.0f, sticks_[c.stick][c.axis] * c.sign));
        value_[k] = v;
    }
    // A second pass, so both keys of a pair are final whatever their place in the table. Its own
    // value takes part because "ctrl" can also be fed directly. Pressing leftCtrl while rightCtrl
    // is held leaves ctrl at 1 and makes no new press edge.
    for (int i = 0; i < n; ++i) {
        const ControlInfo& c = info_[static_cast<std::size_t>(i)];
        if (c.partA >= 0) value_[static_cast<std::size_t>(i)] = std::max({value_[static_cast<std::size_t>(i)],
                                                                          value_[static_cast<std::size_t>(c.partA)],
                                                                          value_[static_cast<std::size_t>(c.partB)]});
    }
    // Needs the finished values, combined keys included. Stick directions are excluded, so pushing
    // a stick does not count as a key going down.
    for (int i = 0; i < n; ++i)
        if (info_[static_cast<std::size_t>(i)].stick < 0 && WasPressedThisFrame(i)) anyDown_ = true;
}

void InputSystem::OnFrameBegin() {
    UpdateTouches();
    UpdateControls();
    // Evaluating a map can run handlers that enable or disable maps, so a copy is walked here too,
    // and a map unregistered by an earlier handler is skipped.
    mapScratch_ = maps_;
    const auto frame = engine_.time().frameCount();
    for (InputActionMap* m : mapScratch_)
        if (std::find(maps_.begin(), maps_.end(), m) != maps_.end()) m->Evaluate(*this, frame);
}

float InputSystem::ControlValue(int c) const {
    // An index outside the table, such as the -1 of an unknown name, reads as 0 and therefore as
    // not pressed.
    return c >= 0 && c < static_cast<int>(value_.size()) ? value_[static_cast<std::size_t>(c)] : 0.0f;
}

bool InputSystem::IsPressed(int c) const { return ControlValue(c) >= ControlPath::kPressPoint; }

bool InputSystem::WasPressedThisFrame(int c) const {
    if (c < 0 || c >= static_cast<int>(value_.size())) return false;
    const auto k = static_cast<std::size_t>(c);
    // An edge is a crossing of the press point: 0.4 to 0.6 is a press, 0.6 to 0.9 is not.
    return value_[k] >= ControlPath::kPressPoint && previous_[k] < ControlPath::kPressPoint;
}

bool InputSystem::WasReleasedThisFrame(int c) const {
    if (c < 0 || c >= static_cast<int>(value_.size())) return false;
    const auto k = static_cast<std::size_t>(c);
    return value_[k] < ControlPath::kPressPoint && previous_[k] >= ControlPath::kPressPoint;
}

// These three look the name up on each call, and an unknown key quietly gives false, unlike in
// SetKey.
bool InputSystem::GetKey(std::string_view key) const { return IsPressed(ControlPath::Key(key)); }
bool InputSystem::GetKeyDown(std::string_view key) const { return WasPressedThisFrame(ControlPath::Key(key)); }
bool InputSystem::GetKeyUp(std::string_view key) const { return WasReleasedThisFrame(ControlPath::Key(key)); }

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Touches keep the order in which fingers came down, so the front one is the oldest, even in its
// ending frame. When there is no pointer, position is left as it was.
bool InputSystem::PrimaryPointer(Vec2& position) const {
    if (!touches_.empty()) {
        position = touches_.front().position;
        return true;
    }
    if (!hasMouse_) return false;
    position = mouse_;
    return true;
}

void InputSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("input: screen size {}x{} refused; it stays {}x{}", width, height, screenWidth_, screenHeight_);
        return;
    }
    if (width == screenWidth_ && height == screenHeight_) return;
    // Stored before the event is raised, so handlers read the new size.
    screenWidth_ = width;
    screenHeight_ = height;
    screenResized.Raise();
}

// Axes are held by pointer, so the reference stays valid as further axes are added.
VirtualAxis& InputSystem::GetOrCreateAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), std::make_unique<VirtualAxis>(std::string(name))).first;
    return *it->second;
}

VirtualAxis* InputSystem::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : it->second.get();
}

// Reading does not create a missing axis.
float InputSystem::GetAxis(std::string_view name) const {
    const VirtualAxis* a = FindAxis(name);
    return a ? a->GetValue() : 0.0f;
}

void InputSystem::RegisterJoystick(std::string_view name, Joystick* joystick) {
    // Drops an earlier entry of the same joystick, so it has one name at a time and moves to the
    // back, where FindJoystick looks first.
    UnregisterJoystick(joystick);
    joysticks_.emplace_back(std::string(name), joystick);
}

void InputSystem::UnregisterJoystick(Joystick* joystick) {
    std::erase_if(joysticks_, [&](const auto& p) { return p.second == joystick; });
}

Joystick* InputSystem::FindJoystick(std::string_view name) const {
    // The latest registration wins, so a new HUD's joystick replaces an old one's.
    for (auto it = joysticks_.rbegin(); it != joysticks_.rend(); ++it)
        if (it->first == name) return it->second;
    return nullptr;
}

void InputSystem::Register(OnScreenControl* control) {
    // Registering twice has no effect; a second entry would process the touches twice per frame.
    if (std::find(onScreenControls_.begin(), onScreenControls_.end(), control) == onScreenControls_.end())
        onScreenControls_.push_back(control);
}

void InputSystem::Unregister(OnScreenControl* control) { std::erase(onScreenControls_, control); }

void InputSystem::Register(InputActionMap* map) {
    if (std::find(maps_.begin(), maps_.end(), map) == maps_.end()) maps_.push_back(map);
}

// Can be called while maps are being evaluated, because OnFrameBegin walks a copy. Removing an
// unregistered map does nothing.
void InputSystem::Unregister(InputActionMap* map) { std::erase(maps_, map); }

}  // namespace oc
