/*
 * Throws copies of a template, limited by a count and by the time since the last throw. Throw asks
 * CanThrow, places the copy, tells it who sent it, sets its velocity and then raises onThrow, so
 * handlers get an object already on its way.
 */
#include "platform/character/ThrowManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/Throwable.h"

namespace oc {

OC_REGISTER_COMPONENT(ThrowManager)

void ThrowManager::SetThrowable(Object* templ, int count) {
    throwable = templ;
    amount = count < 0 ? 0 : count;
}

bool ThrowManager::CanThrow() const {
    return throwable && amount > 0 && engine().time().time() - last_ >= interval - 1e-9;
}

bool ThrowManager::Throw() {
    if (!CanThrow()) return false;
    last_ = engine().time().time();
    const Vec3 fwd = transform().forward();
    // Clear of the thrower's own capsule when there is no hand to throw from.
    const Vec3 from = throwPoint ? throwPoint->transform().position() : transform().position() + kUp * 1.5f + fwd * 0.7f;
    const float a = glm::radians(throwUpAngle);
    // For a level facing, 25 degrees at speed 12 gives about 10.9 forwards and 5.1 up.
    const Vec3 dir = glm::normalize(fwd * std::cos(a) + kUp * std::sin(a));
    Object* o = engine().world().Instantiate(*throwable, from, transform().rotation());
    if (!o) return false;
    --amount;
    if (auto* t = o->GetComponent<Throwable>()) t->sender = &transform().root().object();
    if (auto* b = o->GetComponent<Rigidbody>()) b->velocity() = dir * throwSpeed;
    onThrow.Raise(o);
    return true;
}

}  // namespace oc
