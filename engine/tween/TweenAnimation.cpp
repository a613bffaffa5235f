/*
 * Turns the content fields into one tween, built on demand and kept in tween_. Most control calls
 * go through Ensure(), which builds a paused tween when none is active, and then forward to it;
 * Pause and Kill act on tween_ as it stands. touched_ records that code took control, and OnStart
 * then leaves the tween alone. wasComplete_ is updated by the tween's callbacks and outlives the
 * tween, so that a rebuilt one can take up the end position of the last.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace oc {

// Build() copies the motion and timing values into the tween, so a change to from, to or ease
// reaches a live tween only after it is killed and built again.
void TweenAnimation::DeclareFields(Fields<TweenAnimation>& f) {
    f.Add("property", &TweenAnimation::property);
    f.Add("target", &TweenAnimation::target);
    f.Add("from", &TweenAnimation::from);
    f.Add("to", &TweenAnimation::to);
    f.Add("useFrom", &TweenAnimation::useFrom);
    f.Add("duration", &TweenAnimation::duration);
    f.Add("delay", &TweenAnimation::delay);
    f.Add("ease", &TweenAnimation::ease);
    f.Add("loops", &TweenAnimation::loops);
    f.Add("loopType", &TweenAnimation::loopType);
    f.Add("realTime", &TweenAnimation::realTime);
    f.Add("autoPlay", &TweenAnimation::autoPlay);
    f.Add("autoKill", &TweenAnimation::autoKill);
    f.Add("restartOnEnable", &TweenAnimation::restartOnEnable);
}

namespace {
// With useFrom the start is the fixed value a and the getter goes unused; without it the start is
// read through the getter. No property is passed on, so the tween is filed as
// TweenProperty::Custom.
template <class T>
Tween Make(bool useFrom, T a, T b, std::function<T()> get, std::function<void(const T&)> set, double d,
           const Handled* owner) {
    return useFrom ? Tweens::FromTo<T>(a, b, std::move(set), d, owner) : Tweens::To<T>(std::move(get), std::move(set), b, d, owner);
}
}  // namespace

Tween TweenAnimation::Build() {
    // The moved object owns the tween, even when the value sits on one of its components, so
    // Tweens::Kill finds it by that object and not by its Image or CanvasGroup.
    Object* o = target ? target.get() : &object();
    Transform* t = &o->transform();
    const double d = duration;
    const Vec3 f3(from), t3(to);
    Tween tw;
    switch (property) {
        case Property::AnchoredPosition: {
            RectTransform* r = o->GetComponent<RectTransform>();
            // Leaving the switch here keeps tw inactive, which the check after the switch reports.
            if (!r) break;
            tw = Make<Vec2>(useFrom, Vec2(from), Vec2(to), [r] { return r->anchoredPosition(); },
                            [r](const Vec2& v) { r->SetAnchoredPosition(v); }, d, o);
            break;
        }
        case Property::LocalPosition:
            tw = Make<Vec3>(useFrom, f3, t3, [t] { return t->localPosition(); },
                            [t](const Vec3& v) { t->SetLocalPosition(v); }, d, o);
            break;
        case Property::Position:
            tw = Make<Vec3>(useFrom, f3, t3, [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); },
                            d, o);
            break;
        case Property::LocalEulerAngles:
            tw = Make<Vec3>(useFrom, f3, t3, [t] { return t->localEulerAngles(); },
                            [t](const Vec3& v) { t->SetLocalEulerAngles(v); }, d, o);
            break;
        case Property::Scale:
            tw = Make<Vec3>(useFrom, f3, t3, [t] { return t->localScale(); },
                            [t](const Vec3& v) { t->SetLocalScale(v); }, d, o);
            break;
        case Property::Fill: {
            Image* i = o->GetComponent<Image>();
            if (!i) break;
            tw = Make<float>(useFrom, from.x, to.x, [i] { return i->fillAmount(); },
                             [i](const float& v) { i->SetFillAmount(v); }, d, o);
            break;
        }
        case Property::Fade: {
            CanvasGroup* g = o->GetComponent<CanvasGroup>();
            if (!g) break;
            tw = Make<float>(useFrom, from.x, to.x, [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; }, d,
                             o);
            break;
        }
        case Property::Color:
        case Property::Alpha: {
            Image* i = o->GetComponent<Image>();
            if (!i) break;
            // Alpha writes only color.a and keeps the red, green and blue that are there; Color
            // overwrites all four.
            if (property == Property::Color)
                tw = Make<oc::Color>(useFrom, oc::Color{from.x, from.y, from.z, from.w},
                                     oc::Color{to.x, to.y, to.z, to.w}, [i] { return i->color; },
                                     [i](const oc::Color& c) { i->color = c; }, d, o);
            else
                tw = Make<float>(useFrom, from.x, to.x, [i] { return i->color.a; },
                                 [i](const float& a) { i->color.a = a; }, d, o);
            break;
        }
    }
    // Also reached when property holds a value outside the enum, or when Tweens::Add found no
    // runner.
    if (!tw.IsActive()) {
        Log::Warning("tween animation on \"{}\": its target \"{}\" lacks what property {} moves; it does nothing",
                     object().name(), o->name(), static_cast<int>(property));
        return tw;
    }
    // The target can be another object, so the callbacks test self before they touch members, in
    // case this component is gone when they run.
    Ref<TweenAnimation> self(this);
    tw.SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRealTime(realTime)
        .SetAutoKill(autoKill)
        .OnComplete([self, this] {
            if (!self) return;
            // Set before the event, so a listener that makes Ensure() build a new tween gets the
            // right starting point.
            wasComplete_ = true;
            onComplete.Raise();
        })
        .OnRewind([self, this] {
            if (!self) return;
            wasComplete_ = false;
            onRewind.Raise();
        });
    // A new tween stays still until OnStart or a control call plays it.
    tw.Pause();
    return tw;
}

Tween& TweenAnimation::Ensure() {
    if (!tween_.IsActive()) {
        // With duration 0.5 and loops 3 a reopened tween goes to 1.5 s, so PlayBackwards has the
        // whole way to run; endless loops (-1) count as one pass, 0.5 s.
        const bool reopen = wasComplete_;
        tween_ = Build();
        // The last one was killed at its end: the new one starts there too.
        if (reopen) tween_.Goto(static_cast<double>(duration) * (loops > 0 ? loops : 1));
    }
    return tween_;
}

Tween& TweenAnimation::tween() { return Ensure(); }

void TweenAnimation::OnStart() {
    // An earlier control call wins over autoPlay, even if it was Pause or Kill.
    if (touched_) return;
    Ensure();
    if (autoPlay) tween_.Play();
}

void TweenAnimation::OnEnable() {
    // Runs even with autoPlay off, and sets touched_, so an OnStart that follows does nothing
    // more.
    if (restartOnEnable) Restart();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::SetAutoKill(bool on) {
    // The field changes too, so that a tween built later has the same setting.
    autoKill = on;
    tween_.SetAutoKill(on);
}

void TweenAnimation::Restart() {
    touched_ = true;
    // Cleared before Ensure(), which would otherwise send a rebuilt tween to its end.
    wasComplete_ = false;
    Ensure().Restart();
}

void TweenAnimation::PlayForward() {
    touched_ = true;
    Ensure().PlayForward();
}

void TweenAnimation::PlayBackwards() {
    touched_ = true;
    Ensure().PlayBackwards();
}

void TweenAnimation::Rewind() {
    touched_ = true;
    Ensure().Rewind();
}

void TweenAnimation::Pause() {
    touched_ = true;
    // No Ensure() here: a pause needs no new tween, yet touched_ still stops the auto-play.
    tween_.Pause();
}

void TweenAnimation::Play() {
    touched_ = true;
    Ensure().Play();
}

void TweenAnimation::Complete() {
    touched_ = true;
    Ensure().Complete();
}

void TweenAnimation::Kill() {
    touched_ = true;
    // wasComplete_ is left alone, so a tween killed after completing is rebuilt at its end by the
    // next call that needs one, except Restart.
    tween_.Kill();
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::TweenAnimation)
