/*
 * Builds tweens for transforms, images, canvas groups and rects, and registers them with the
 * current engine's TweenRunner. Most factories pass To a getter, a setter, the end value and a
 * target; Jump fills in its state by hand. The target ties the tween's life to an object or
 * component and, with the property, decides which tweens replace or kill one another. Without a
 * running engine a factory's result is a null handle.
 */
#include "engine/tween/Tweens.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RecyclingAllocator.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace oc {

// The target is recorded twice: its handle tells whether it is still alive, its address serves as
// the key for finding its tweens. A negative duration becomes 0, so such a tween completes on its
// first advance after the delay.
std::shared_ptr<Tween::State> Tweens::NewState(double duration, const Handled* target, TweenProperty property) {
    // Tweens start all the time (a pick-up's hop, a panel's slide): their states come from kept
    // storage instead of the heap.
    auto s = std::allocate_shared<Tween::State>(RecyclingAllocator<Tween::State>());
    s->duration = duration > 0 ? duration : 0;
    if (target) {
        s->hasTarget = true;
        s->target = target->handle();
        s->targetKey = target;
    }
    s->property = property;
    return s;
}

void Tweens::KeepStates(std::size_t count) {
    // Shared by all callers, so a second runner asking for the same number makes nothing more.
    static std::size_t kept = 0;
    if (!kKeepFreedStorage || kept >= count) return;
    // The states are held together so that they take separate storage, then released on return for
    // later tweens to reuse.
    std::vector<std::shared_ptr<Tween::State>> made;
    made.reserve(count - kept);
    for (; kept < count; ++kept) made.push_back(std::allocate_shared<Tween::State>(RecyclingAllocator<Tween::State>()));
}

Tween Tweens::Add(std::shared_ptr<Tween::State> state) {
    Engine* e = Engine::CurrentOrNull();
    TweenRunner* r = e ? e->system<TweenRunner>() : nullptr;
    if (!r) {
        Log::Warning("tween made without an engine's tween runner; it does nothing");
        // Calls chained onto the null handle are ignored, so callers need no check.
        return Tween();
    }
    return r->Add(std::move(state));
}

Tween Tweens::Move(Transform& t, const Vec3& to, double d) {
    // The lambdas run long after this call, so they copy a pointer. It stays usable because the
    // tween is tied to the transform's object and Advance checks that target before applying a
    // value.
    Transform* p = &t;
    return To<Vec3>([p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, to, d, &t.object(),
                    TweenProperty::Position);
}

Tween Tweens::LocalMove(Transform& t, const Vec3& to, double d) {
    Transform* p = &t;
    return To<Vec3>([p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, to, d,
                    &t.object(), TweenProperty::LocalPosition);
}

Tween Tweens::Rotate(Transform& t, const Quat& to, double d) {
    Transform* p = &t;
    return To<Quat>([p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, to, d, &t.object(),
                    TweenProperty::Rotation);
}

Tween Tweens::LocalRotate(Transform& t, const Quat& to, double d) {
    Transform* p = &t;
    return To<Quat>([p] { return p->localRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, to, d,
                    &t.object(), TweenProperty::LocalRotation);
}

// Works on three angles instead of a quaternion, but shares the Rotation property with Rotate, so
// ReplacePrevious on either one ends the other for the same object.
Tween Tweens::EulerAngles(Transform& t, const Vec3& degrees, double d) {
    Transform* p = &t;
    return To<Vec3>([p] { return p->eulerAngles(); }, [p](const Vec3& e) { p->SetEulerAngles(e); }, degrees, d,
                    &t.object(), TweenProperty::Rotation);
}

Tween Tweens::LocalEulerAngles(Transform& t, const Vec3& degrees, double d) {
    Transform* p = &t;
    return To<Vec3>([p] { return p->localEulerAngles(); }, [p](const Vec3& e) { p->SetLocalEulerAngles(e); }, degrees,
                    d, &t.object(), TweenProperty::LocalRotation);
}

Tween Tweens::Scale(Transform& t, const Vec3& to, double d) {
    Transform* p = &t;
    return To<Vec3>([p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, to, d, &t.object(),
                    TweenProperty::Scale);
}

Tween Tweens::Jump(Transform& t, const Vec3& to, float height, int jumps, double d) {
    Transform* p = &t;
    // Zero or negative counts become one hop.
    const int n = jumps > 0 ? jumps : 1;
    auto s = NewState(d, &t.object(), TweenProperty::Jump);
    // Replaces the default out-quad so that the hops take equal time; SetEase can still change it.
    s->ease = Ease::Linear;
    s->value = [from = t.position(), p, to, height, n](TweenStep step, float e) mutable {
        if (step == TweenStep::Capture) {
            // Read again when the tween starts, since the object may have moved during the delay.
            from = p->position();
            return;
        }
        // The whole part of k counts finished hops and the rest is the place within the current
        // one. With two hops and height 1, e = 0.125 gives hop 0.25 and up 0.75, e = 0.25 the peak
        // of 1, and e = 0.5 touches down.
        const float k = e * static_cast<float>(n);
        const float hop = k - std::floor(k);
        // From the end on the height is held at zero, so an eased fraction above 1 starts no
        // further hop.
        const float up = (e >= 1.0f) ? 0.0f : 4.0f * height * hop * (1.0f - hop);
        p->SetPosition(Lerp(from, to, e) + Vec3(0, up, 0));
    };
    return Add(std::move(s));
}

Tween Tweens::Fill(Image& image, float to, double d) {
    Image* p = &image;
    return To<float>([p] { return p->fillAmount(); }, [p](const float& v) { p->SetFillAmount(v); }, to, d, &image,
                     TweenProperty::Fill);
}

// The target is the group itself, so this tween and an ImageFade share the Alpha property but
// never replace each other.
Tween Tweens::Fade(CanvasGroup& group, float to, double d) {
    CanvasGroup* p = &group;
    return To<float>([p] { return p->alpha; }, [p](const float& v) { p->alpha = v; }, to, d, &group,
                     TweenProperty::Alpha);
}

Tween Tweens::ImageColor(Image& image, const Color& to, double d) {
    Image* p = &image;
    return To<Color>([p] { return p->color; }, [p](const Color& c) { p->color = c; }, to, d, &image,
                     TweenProperty::Color);
}

// Writes only the alpha, while ImageColor writes the whole colour. Their properties differ, so
// ReplacePrevious on one leaves the other running.
Tween Tweens::ImageFade(Image& image, float alpha, double d) {
    Image* p = &image;
    return To<float>([p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, alpha, d, &image,
                     TweenProperty::Alpha);
}

Tween Tweens::AnchorPos(RectTransform& rect, const Vec2& to, double d) {
    RectTransform* p = &rect;
    return To<Vec2>([p] { return p->anchoredPosition(); }, [p](const Vec2& v) { p->SetAnchoredPosition(v); }, to, d,
                    &rect, TweenProperty::AnchoredPosition);
}

// Matches by address, so pass what the factory used as target: the object for transform tweens,
// the component itself for images, groups and rects. Returns 0 without an engine or runner.
int Tweens::Kill(const Handled& target, bool complete) {
    Engine* e = Engine::CurrentOrNull();
    TweenRunner* r = e ? e->system<TweenRunner>() : nullptr;
    return r ? r->KillTweensOf(&target, complete) : 0;
}

// Ends the tweens silently: neither onKill nor onComplete is raised.
void Tweens::KillAll() {
    Engine* e = Engine::CurrentOrNull();
    if (TweenRunner* r = e ? e->system<TweenRunner>() : nullptr) r->KillAll();
}

}  // namespace oc
