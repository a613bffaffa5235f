#pragma once
// One finger on the screen as seen in the current frame.

#include "engine/core/Math.h"

namespace oc {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  // movement since the last frame, pixels
    float deltaTime = 0;       // real seconds since the last frame (0 when it began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace oc
