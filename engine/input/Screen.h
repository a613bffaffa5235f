#pragma once
// Screen: the current engine's screen size in pixels (kept by its InputSystem).

namespace oc {

class Screen {
public:
    static int width();
    static int height();
};

}  // namespace oc
