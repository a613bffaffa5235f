/*
 * Gives each keyboard and gamepad control an integer index and answers questions about it by that
 * index. One table, built on first use and constant afterwards, holds the paths; name lookups scan
 * a lowercase copy of it, and the index found is what the other methods take. Keyboard entries
 * come first and the eight stick directions last, so the range checks here rest on the order of
 * the table.
 */
#include "engine/input/ControlPath.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <vector>

namespace oc {

namespace {

// The two vectors run in parallel: a position in one is the same control in the other, and that
// position is the control's public index. Inserting a name shifts the indices after it.
struct Table {
    std::vector<std::string> paths;   // canonical
    std::vector<std::string> lower;   // for matching
    int keyboardCount = 0;
    Table() {
        std::vector<std::string> keys;
        for (char c = 'a'; c <= 'z'; ++c) keys.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
        for (const char* k : {"space", "enter", "escape", "tab", "backspace", "leftShift", "rightShift", "shift",
                              "leftCtrl", "rightCtrl", "ctrl", "leftAlt", "rightAlt", "alt", "upArrow",
                              "downArrow", "leftArrow", "rightArrow"})
            keys.emplace_back(k);
        for (int i = 1; i <= 12; ++i) keys.push_back(fmt::format("f{}", i));
        for (const auto& k : keys) paths.push_back("<Keyboard>/" + k);
        // Taken before the gamepad paths are appended, so it marks the boundary: 26 letters, 10
        // digits, 18 named keys and 12 function keys make 66, and indices 0 to 65 are keys.
        keyboardCount = static_cast<int>(paths.size());
        for (const char* g : {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                              "rightShoulder", "leftTrigger", "rightTrigger", "start", "select", "leftStickPress",
                              "rightStickPress", "dpad/up", "dpad/down", "dpad/left", "dpad/right", "leftStick/up",
                              "leftStick/down", "leftStick/left", "leftStick/right", "rightStick/up",
                              "rightStick/down", "rightStick/left", "rightStick/right"})
            paths.push_back(std::string("<Gamepad>/") + g);
        for (const auto& p : paths) lower.push_back(Lower(p));
    }
    static std::string Lower(std::string_view s) {
        std::string out(s);
        // A negative char passed to tolower would be undefined behaviour, hence the cast.
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
};

const Table& T() {
    static const Table t;
    return t;
}

// The control whose path is prefix + name, ignoring case; -1 if none. Looked up on every key
// query, so it compares in place instead of building the path.
int Find(std::string_view prefix, std::string_view name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto& l = T().lower;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const std::string& p = l[i];
        // Equal lengths also keep the index into name within bounds in the loop below.
        if (p.size() != prefix.size() + name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < p.size() && same; ++k)
            same = p[k] == lower(k < prefix.size() ? prefix[k] : name[k - prefix.size()]);
        if (same) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int ControlPath::Resolve(std::string_view path) { return Find({}, path); }

const std::string& ControlPath::Name(int control) {
    static const std::string empty;
    // Both branches refer to objects with static lifetime, so the returned reference stays valid.
    return control >= 0 && control < Count() ? T().paths[static_cast<std::size_t>(control)] : empty;
}

int ControlPath::Count() { return static_cast<int>(T().paths.size()); }

bool ControlPath::IsKeyboard(int control) { return control >= 0 && control < T().keyboardCount; }

int ControlPath::Key(std::string_view name) { return Find("<keyboard>/", name); }

int ControlPath::GamepadControl(std::string_view name) { return Find("<gamepad>/", name); }

void ControlPath::Parts(int control, int& a, int& b) {
    // Asked for every control every frame: the names are looked up once.
    static const int ctrl = Key("ctrl"), shift = Key("shift"), alt = Key("alt");
    static const int leftCtrl = Key("leftCtrl"), rightCtrl = Key("rightCtrl");
    static const int leftShift = Key("leftShift"), rightShift = Key("rightShift");
    static const int leftAlt = Key("leftAlt"), rightAlt = Key("rightAlt");
    // Cleared first, so a control that combines nothing reports -1 twice.
    a = b = -1;
    if (control == ctrl) a = leftCtrl, b = rightCtrl;
    else if (control == shift) a = leftShift, b = rightShift;
    else if (control == alt) a = leftAlt, b = rightAlt;
}

int ControlPath::StickOf(int control, int& axis, float& sign) {
    static const int first = GamepadControl("leftStick/up");
    // Counted from leftStick/up at index 82: rightStick/left is 88, so i is 6, which gives stick
    // 1, axis 0 (x) and sign -1. When -1 is returned, axis and sign are left untouched.
    const int i = control - first;
    if (control < 0 || i < 0 || i >= 8) return -1;
    // Both arrays follow the table's order of up, down, left, right.
    static constexpr int kAxis[4] = {1, 1, 0, 0};
    static constexpr float kSign[4] = {1, -1, -1, 1};
    axis = kAxis[i % 4];
    sign = kSign[i % 4];
    return i / 4;
}

}  // namespace oc
