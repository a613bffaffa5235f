#include "game/player/CustomRagdoll.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ICharacter.h"

OC_REGISTER_COMPONENT(CustomRagdoll)

void CustomRagdoll::DeclareFields(oc::Fields<CustomRagdoll>& f) {
    f.Add("root", &CustomRagdoll::root);
    f.Add("parts", &CustomRagdoll::parts);
}

oc::ICharacter* CustomRagdoll::character() const { return dynamic_cast<oc::ICharacter*>(iChar.get()); }

void CustomRagdoll::OnCreate() {
    // Off before the first physics step, or the parts push the character they sit inside.
    // Their bodies are known at start only, once the bones below were created.
    for (const auto& part : parts)
        if (oc::Collider* c = part.get()) {
            c->SetEnabled(false);
            if (c->object().layer() != object().layer())
                if (auto* physics = engine().system<oc::Physics>())
                    physics->IgnoreLayerCollision(c->object().layer(), object().layer());
        }
}

void CustomRagdoll::OnStart() {
    validParts.clear();
    rest_.clear();
    for (const auto& part : parts) {
        oc::Collider* c = part.get();
        if (!c) continue;
        // A part without a body of its own would find the character's: not a ragdoll body.
        oc::Rigidbody* body = c->GetComponentInParent<oc::Rigidbody>(true);  // its attached body, also while off
        if (!body || &body->object() == &object()) continue;
        validParts.emplace_back(c, body);
        body->isKinematic() = true;
        c->SetEnabled(false);
    }
    // Colliders that are no part (no body of their own) stay as they were.
    for (const auto& part : parts)
        if (oc::Collider* c = part.get())
            if (std::none_of(validParts.begin(), validParts.end(), [c](const auto& p) { return p.first.get() == c; }))
                c->SetEnabled(true);
    oc::ICharacter* ch = GetComponent<oc::ICharacter>();
    iChar = dynamic_cast<oc::Component*>(ch);
    if (ch) ragdollToken_ = ch->activeRagdollEvent().Subscribe([this](const oc::DamageRecord* d) { ActiveRagdoll(d); });
    animator = GetComponent<oc::Animator>();
    activated = false;

    oc::Object* bone = root.get();
    if (!bone || !bone->transform().IsChildOf(transform()) || bone == &object()) {
        oc::Log::Warning("{}: CustomRagdoll needs a root bone below the character; it stays off", object().name());
        return;
    }
    rootParent = &bone->transform().parent()->object();
    oc::Transform* ownParent = transform().parent();
    characterParent_ = ownParent ? &ownParent->object() : nullptr;
    rest_.push_back({bone, bone->transform().localPosition(), bone->transform().localRotation()});
    for (const auto& [c, body] : validParts) {
        oc::Transform& t = c->transform();
        if (&t != &bone->transform())
            rest_.push_back({&t.object(), t.localPosition(), t.localRotation()});
    }

    // The character's pose relative to the root bone at rest: where it stands when the body
    // gets up from wherever the bones came to lie.
    oc::Transform& rootTr = bone->transform();
    rootTr.SetParent(nullptr, true);
    transform().SetParent(&rootTr, true);
    rotDif = transform().localRotation();
    posDif = transform().localPosition();
    transform().SetParent(ownParent, true);
    rootTr.SetParent(&rootParent->transform(), true);

    ragdollHolder = engine().world().CreateObject(object().name() + "_RagdollHolder");
    // The root bone moves under it at the first fall: room for it now.
    ragdollHolder->transform().ReserveChildren(1);
    setUp_ = true;
}

void CustomRagdoll::OnDestroy() {
    if (oc::ICharacter* ch = character()) ch->activeRagdollEvent().Unsubscribe(ragdollToken_);
    // The bones may lie in the holder: they go with it, as the character does.
    if (oc::Object* holder = ragdollHolder.get()) holder->world().Destroy(holder);
}

void CustomRagdoll::ActiveRagdoll(const oc::DamageRecord* damage) {
    if (activated || !setUp_) return;
    // The player's body goes down only when its movement owner lets it (not from a seat).
    if (PlayerMovement* m = GetComponent<PlayerMovement>(); m && !m->Request(MovementMode::Ragdoll)) return;
    activated = true;
    // The stand-up of an earlier period would get the body up in the middle of this one.
    StopRoutine(standUp_);
    if (oc::ICharacter* ch = character()) ch->EnableRagdoll();
    if (oc::Animator* a = animator.get()) a->SetEnabled(false);
    for (const auto& [c, body] : validParts) {
        if (c) c->SetEnabled(true);
        if (body) body->isKinematic() = false;
    }
    if (damage && damage->senselessTime > 0) KeepRagdolled(damage->senselessTime);
}

void CustomRagdoll::KeepRagdolled(float time) {
    if (time > 0) keepRagdolled = true;
    CancelCall(kResetStayCall);
    CallLater(kResetStayCall, time, [this] { ResetStayRagdolled(); });
}

void CustomRagdoll::OnPhysicsStep() {
    if (!activated) return;
    oc::ICharacter* ch = character();
    if (!ch || ch->currentHealth() <= 0) return;
    oc::Object* bone = root.get();
    oc::Object* holder = ragdollHolder.get();
    if (bone && holder && bone->transform().parent() != &holder->transform())
        bone->transform().SetParent(&holder->transform(), true);
    if (!keepRagdolled) {
        activated = false;
        standUp_ = StartRoutine(StandUp(kStandUpDelay));
        return;
    }
    if (!animator && bone) transform().SetPosition(bone->transform().position());
}

oc::Routine CustomRagdoll::StandUp(double wait) {
    co_await oc::WaitSeconds(wait);
    if (oc::ICharacter* ch = character()) {
        DeactivateRagdoll();
        ch->ResetRagdoll();
        if (PlayerMovement* m = GetComponent<PlayerMovement>()) m->Release(MovementMode::Ragdoll);
    }
}

bool CustomRagdoll::BodyLiesApart() const {
    const oc::Object* bone = root.get();
    const oc::Object* holder = ragdollHolder.get();
    return bone && holder && bone->transform().parent() == &holder->transform();
}

void CustomRagdoll::FollowCharacter(const oc::Vec3& fromPosition, const oc::Quat& fromRotation) {
    if (!BodyLiesApart()) return;  // under the character, the bones moved with it
    const oc::Quat turn = transform().rotation() * glm::inverse(fromRotation);
    oc::Transform& r = root->transform();
    r.SetPositionAndRotation(transform().position() + turn * (r.position() - fromPosition), turn * r.rotation());
    for (const auto& [c, body] : validParts)
        if (body) {
            body->velocity() = oc::Vec3(0);
            body->angularVelocity() = oc::Vec3(0);
        }
}

bool CustomRagdoll::ClearWay(const oc::Vec3& from, const oc::Vec3& to) const {
    const oc::Vec3 chest(0, 1, 0);
    const oc::Vec3 way = to - from;
    const float length = glm::length(way);
    if (length < 1e-3f) return true;
    // What the character itself would run into, but not itself.
    oc::Physics& physics = oc::Physics::Instance();
    const int own = object().layer();
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (layer != own && !physics.GetIgnoreLayerCollision(own, layer)) mask |= 1u << layer;
    return !physics.Raycast(from + chest, way, length, mask, oc::QueryTriggerInteraction::Ignore);
}

void CustomRagdoll::DeactivateRagdoll() {
    for (const auto& [c, body] : validParts) {
        if (c) c->SetEnabled(false);
        if (body) body->isKinematic() = true;
    }
    oc::Object* bone = root.get();
    if (!bone) {
        if (oc::Animator* a = animator.get()) a->SetEnabled(true);
        return;
    }
    // Only a body lying apart says where to stand; bones still in the body leave the
    // character where it is.
    oc::Transform& rootTr = bone->transform();
    if (BodyLiesApart()) {
        // Stand where the body lies, then take the bones back.
        oc::Transform* ownParent = characterParent_ ? &characterParent_->transform() : nullptr;
        const oc::Vec3 wentDown = transform().position();
        const float standingHeight = wentDown.y;
        transform().SetParent(&rootTr, false);
        transform().SetLocalPosition(posDif);
        transform().SetLocalRotation(rotDif);
        transform().SetParent(ownParent, true);
        // Upright, on the feet it kept: a fallen root bone lies lower than it stands and may
        // be tipped over, and the character must not sink into the ground it lies on.
        oc::Vec3 at = transform().position();
        if (animator) at.y = standingHeight;
        // Bones can be pushed through a wall (the map's border) or sink under the street;
        // the character does not follow them through scenery.
        if (!ClearWay(wentDown, at)) at = wentDown;
        const oc::Vec3 fwd = transform().forward();
        const oc::Vec3 flat(fwd.x, 0, fwd.z);
        transform().SetPositionAndRotation(
            at, glm::length(flat) > 1e-4f ? oc::LookRotation(glm::normalize(flat), oc::kUp) : transform().rotation());
        if (oc::Object* p = rootParent.get()) rootTr.SetParent(&p->transform(), true);
    }
    for (const RestPose& r : rest_)
        if (oc::Object* b = r.bone.get()) {
            b->transform().SetLocalPosition(r.position);
            b->transform().SetLocalRotation(r.rotation);
        }
    for (const auto& [c, body] : validParts)
        if (body) {
            body->velocity() = oc::Vec3(0);
            body->angularVelocity() = oc::Vec3(0);
        }
    if (oc::Animator* a = animator.get()) a->SetEnabled(true);
}
