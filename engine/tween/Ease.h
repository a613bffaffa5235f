#pragma once
// Ease curves: map the elapsed fraction of a tween (0..1) to the fraction of the change.
// Stored in content as integers, in this order.

namespace oc {

enum class Ease {
    Linear = 0,
    InSine = 1, OutSine = 2, InOutSine = 3,
    InQuad = 4, OutQuad = 5, InOutQuad = 6,
    InCubic = 7, OutCubic = 8, InOutCubic = 9,
    InQuart = 10, OutQuart = 11, InOutQuart = 12,
    InQuint = 13, OutQuint = 14, InOutQuint = 15,
    InExpo = 16, OutExpo = 17, InOutExpo = 18,
    InBack = 19, OutBack = 20, InOutBack = 21,
};

// t is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float t);

}  // namespace oc
