/*
 * Links a pick-up trigger to the effects of being picked up. OnStart finds the trigger and
 * subscribes Active and ResetInteraction, which OnDestroy unsubscribes again. Both are virtual, so
 * a derived kind's override is what the trigger calls. Without a trigger the object still expires
 * but cannot react to the player.
 */
#include "game/core/ExtraCollectible.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "platform/character/PickUpTrigger.h"

OC_REGISTER_COMPONENT(ExtraCollectible)

void ExtraCollectible::DeclareFields(oc::Fields<ExtraCollectible>& f) {
    f.Add("stayAlive", &ExtraCollectible::stayAlive);
    f.Add("dropType", &ExtraCollectible::type);  // "type" names the component in content
    f.Add("pickUpAudio", &ExtraCollectible::pickUpAudio);
}

void ExtraCollectible::OnStart() {
    if (type != DropType::Premium) StartRoutine(CleanUp());
    action = GetComponent<oc::PickUpTrigger>();
    if (action) {
        action->onPlayerEnter.Subscribe(this, &ExtraCollectible::Active);
        action->onPlayerExit.Subscribe(this, &ExtraCollectible::ResetInteraction);
    }
}

void ExtraCollectible::OnDestroy() {
    if (action) {
        action->onPlayerEnter.Unsubscribe(this, &ExtraCollectible::Active);
        action->onPlayerExit.Unsubscribe(this, &ExtraCollectible::ResetInteraction);
    }
}

oc::Routine ExtraCollectible::CleanUp() {
    co_await oc::WaitSeconds(stayAlive);
    // Destroys the whole object, not just this component, which also leads to OnDestroy and its
    // unsubscribing.
    engine().world().Destroy(&object());
}

void ExtraCollectible::JumpTo(const oc::Vec3& position) {
    oc::Tweens::Jump(transform(), position, kJumpHeight, 1, kJumpSeconds);
}

void ExtraCollectible::Active(oc::Object* player) {
    // Reads canInteract without clearing it; ResetInteraction sets it to true again when the
    // player leaves.
    if (!action || !action->canInteract || !player) return;
    SimpleParticleManager* fx = SimpleParticleManager::Instance();
    if (fx && fx->pickupFX) {
        ParticleElement* e = fx->Get(*fx->pickupFX);
        // Parented before it is placed, so the effect follows the player and the new parent cannot
        // shift the position set next, 0.75 above the player's own.
        e->transform().SetParent(&player->transform(), false);
        e->transform().SetPosition(player->transform().position() + oc::Vec3(0, 0.75f, 0));
        e->transform().SetRotation(oc::Quat(1, 0, 0, 0));
    }
    if (pickUpAudio) GlobalAudioManager::Instance()->PlaySound(pickUpAudio);
}

void ExtraCollectible::ResetInteraction(oc::Object*) {
    if (action) action->canInteract = true;
}
