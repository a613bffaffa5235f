/*
 * Moves a tornado in a straight line toward where the player stood at its start and tosses the
 * bodies it touches. Activate places and turns it, sets the end time and empties thrown_.
 * OnPhysicsStep then carries it forward until that time passes, while OnTriggerEnter lifts each
 * body once per run.
 */
#include "game/world_events/TornadoEvent.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

OC_REGISTER_COMPONENT(TornadoEvent)

void TornadoEvent::DeclareFields(oc::Fields<TornadoEvent>& f) {
    f.AddBase<WorldEvent>();
    f.Add("duration", &TornadoEvent::duration);
    f.Add("speed", &TornadoEvent::speed);
    f.Add("lift", &TornadoEvent::lift);
}

void TornadoEvent::Activate(const oc::Vec3& position) {
    const oc::Vec3 d = DirectionToPlayer(position);
    // Starts kEntryDistance behind the event point, seen from the player, and faces along d,
    // because the later movement simply follows the forward axis.
    transform().SetPositionAndRotation(position - d * kEntryDistance, oc::LookRotation(d));
    object().SetActive(true);
    activeTime = Now() + duration;
    thrown_.clear();
}

void TornadoEvent::Deactivate() { object().SetActive(false); }

void TornadoEvent::OnPhysicsStep() {
    if (activeTime < Now()) {
        Deactivate();
        return;
    }
    oc::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * static_cast<float>(engine().time().deltaTime())));
}

void TornadoEvent::OnTriggerEnter(oc::Collider& other) {
    oc::Rigidbody* body = other.object().GetComponentInParent<oc::Rigidbody>();
    if (!body || body->object().transform().IsChildOf(transform())) return;
    // A body with several colliders enters the trigger several times; the list keeps it from being
    // lifted again.
    if (std::any_of(thrown_.begin(), thrown_.end(), [body](const auto& b) { return b.get() == body; })) return;
    thrown_.emplace_back(body);
    // The lift weakens with distance, and the lower bound keeps a body at the centre from getting
    // a huge or infinite push. With a lift of 40, a body 8 m away gains 5 m/s upward, whatever its
    // mass.
    const float r = std::max(kMinLiftDistance, glm::distance(other.transform().position(), transform().position()));
    body->AddForce(oc::Vec3(0, lift / r, 0), oc::ForceMode::VelocityChange);
}
