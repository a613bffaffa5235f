#pragma once
// Tweens: factories of tweens on the current engine (see Tween for timing and control).
//
// Values through a getter and setter (the start value is read when the tween starts):
//   Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5)
// or with an explicit start: Tweens::FromTo<float>(0.0f, 1.0f, setter, 0.5).
// Kinds: float, int (rounded to the nearest), Vec2, Vec3, Vec4, Quat (spherical), Color.
// Pass a target (object or component) so that the tween dies with it and can be replaced.
//
// Shortcuts (target: the object or component; durations in seconds):
//   Move / LocalMove (Vec3), Rotate / LocalRotate (Quat), EulerAngles / LocalEulerAngles
//   (degrees, interpolated per axis so 0 -> 360 spins once), Scale (Vec3 or uniform), Jump
//   (one or more hops of `height` metres on the way to a point), Fill (image fill amount),
//   Fade (canvas group opacity), ImageColor, ImageFade (image alpha), AnchorPos.

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace oc {

class Transform;
class Image;
class CanvasGroup;
class RectTransform;

class Tweens {
public:
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T to, double duration,
                    const Handled* target = nullptr, TweenProperty property = TweenProperty::Custom) {
        auto s = NewState(duration, target, property);
        T from = getter ? getter() : to;
        s->value = [from, to, getter = std::move(getter), setter = std::move(setter)](TweenStep step, float e) mutable {
            if (step == TweenStep::Capture) {
                if (getter) from = getter();
            } else if (setter) {
                setter(Lerp(from, to, e));
            }
        };
        return Add(std::move(s));
    }

    template <class T>
    static Tween FromTo(T from, T to, std::function<void(const T&)> setter, double duration,
                        const Handled* target = nullptr, TweenProperty property = TweenProperty::Custom) {
        auto s = NewState(duration, target, property);
        s->value = [from, to, setter = std::move(setter)](TweenStep step, float e) {
            if (step == TweenStep::Apply && setter) setter(Lerp(from, to, e));
        };
        return Add(std::move(s));
    }

    static Tween Move(Transform& t, const Vec3& to, double duration);
    static Tween LocalMove(Transform& t, const Vec3& to, double duration);
    static Tween Rotate(Transform& t, const Quat& to, double duration);
    static Tween LocalRotate(Transform& t, const Quat& to, double duration);
    static Tween EulerAngles(Transform& t, const Vec3& degrees, double duration);
    static Tween LocalEulerAngles(Transform& t, const Vec3& degrees, double duration);
    static Tween Scale(Transform& t, const Vec3& to, double duration);
    static Tween Scale(Transform& t, float to, double duration) { return Scale(t, Vec3(to), duration); }
    static Tween Jump(Transform& t, const Vec3& to, float height, int jumps, double duration);
    static Tween Fill(Image& image, float to, double duration);
    static Tween Fade(CanvasGroup& group, float to, double duration);
    static Tween ImageColor(Image& image, const Color& to, double duration);
    static Tween ImageFade(Image& image, float alpha, double duration);
    static Tween AnchorPos(RectTransform& rect, const Vec2& to, double duration);

    // Kills the tweens of a target; with complete they jump to their end first.
    static int Kill(const Handled& target, bool complete = false);
    static void KillAll();
    // Puts count states in kept storage, once a process (later calls with no larger count do
    // nothing), so a frame that runs more tweens at once than ever before takes kept states.
    static void KeepStates(std::size_t count);

    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static int Lerp(int a, int b, float t) { return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t))); }
    static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec4 Lerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
    static Quat Lerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }
    static Color Lerp(const Color& a, const Color& b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    }

private:
    static std::shared_ptr<Tween::State> NewState(double duration, const Handled* target, TweenProperty property);
    static Tween Add(std::shared_ptr<Tween::State> state);
};

}  // namespace oc
