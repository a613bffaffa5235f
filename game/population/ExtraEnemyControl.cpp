/*
 * Ties a character's life to the stage: it counts itself with the registry while enabled, turns
 * damage into wanted points, blood and death, and can be parked and brought back. The controller's
 * damage event drives OnStartReceiveDamage, which starts Die at most once because dying_ is never
 * reset. Die then handles sound, loot and layers, waits, and destroys the object. ReturnToSpawner
 * parks the character through Suspend but leaves the object active, so the counts still include it
 * until the spawner calls Resume.
 */
#include "game/population/ExtraEnemyControl.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/population/AIContoller.h"
#include "game/population/LawEnforcer.h"
#include "platform/character/AIController.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/StateMachineController.h"

OC_REGISTER_COMPONENT(ExtraEnemyControl)

void ExtraEnemyControl::DeclareFields(oc::Fields<ExtraEnemyControl>& f) {
    f.Add("deathSound", &ExtraEnemyControl::deathSound);
    f.Add("arrestAmount", &ExtraEnemyControl::arrestAmount);
    f.Add("dropTable", &ExtraEnemyControl::dropTable);
}

void ExtraEnemyControl::OnCreate() {
    spawnClear = GetComponent<DestroyGameObject>();
    aiControl = GetComponent<oc::AIController>();
    audioSource = GetComponent<oc::AudioSource>();
    fsmController = GetComponent<oc::StateMachineController>();
    if (aiControl) aiControl->onStartReceiveDamage.Subscribe(this, &ExtraEnemyControl::OnStartReceiveDamage);
    // The running sums of the loot table are made while the enemy is made (a spawn), not at its
    // death; a table filled in later is summed at its first draw as before.
    if (!dropTable.empty()) dropTable.Init();
    // Found now, not at the first frame: a character spawned inside the player's target
    // detector is listed by the point it has when it enters, before its first frame.
    lockOnPoint_ = &object();
    for (oc::Transform* child : transform().children())
        if (child->object().CompareTag("LockOnPoint")) {
            lockOnPoint_ = &child->object();
            break;
        }
    // The lock-on marker hangs under the point and a fight's quest marker under the character,
    // mid-play: room for them now.
    oc::Transform& point = lockOnPoint_->transform();
    point.ReserveChildren(point.childCount() + 1);
    transform().ReserveChildren(transform().childCount() + 2);
}

// Mirrors OnDisable: both must see the same tag, or the count of the old tag would stay one too
// high. Tags without a cap are ignored by the registry.
void ExtraEnemyControl::OnEnable() {
    AIContoller* m = AIContoller::manager();
    if (!m) return;
    m->setCurrentHumans(m->currentHumans() + 1);
    m->UpdateTagSpawn(object().tag(), 1);
}

void ExtraEnemyControl::OnDisable() {
    AIContoller* m = AIContoller::manager();
    if (!m) return;
    m->setCurrentHumans(m->currentHumans() - 1);
    m->UpdateTagSpawn(object().tag(), -1);
}

void ExtraEnemyControl::OnDestroy() {
    // The controller may already be gone when the object is torn down, hence the check.
    if (aiControl) aiControl->onStartReceiveDamage.Unsubscribe(this, &ExtraEnemyControl::OnStartReceiveDamage);
}

oc::Transform* ExtraEnemyControl::LockOnPoint() {
    // Falls back to the character itself when the marked child has been destroyed.
    return lockOnPoint_ ? &lockOnPoint_->transform() : &transform();
}

// True from the moment the fatal blow is recognised, before the controller itself reports death. A
// character without a controller also counts as dead.
bool ExtraEnemyControl::IsDead() const { return dying_ || !aiControl || aiControl->isDead(); }

void ExtraEnemyControl::OnStartReceiveDamage(const oc::DamageRecord& damage) {
    oc::AIController* ai = aiControl.get();
    if (!ai || ai->isDead() || dying_) return;
    // This is the health before the blow is taken off, which is why it can be compared with the
    // blow to foresee death.
    const float health = ai->currentHealth();
    const float blow = static_cast<float>(damage.damageValue);

    oc::Object* sender = damage.sender.get();
    // Testing the root also catches a sender that hangs somewhere below the player.
    if (sender && sender->transform().root().object().CompareTag("Player")) {
        // The enforcer registers itself; a stage without one is not searched on every blow.
        LawEnforcer* law = oc::SceneSingleton<LawEnforcer>::HaveInstance() ? LawEnforcer::Instance() : nullptr;
        // Only health really lost is charged. With arrestAmount 20 and 100 maximum health, a blow
        // of 30 adds 6 points, and a blow of 150 against the last 40 health adds 8, not 30. The
        // maxHealth test above prevents a division by zero.
        if (law && ai->maxHealth() > 0)
            law->SetArrestGauge(law->ArrestGauge() + arrestAmount * std::min(health, blow) / ai->maxHealth());
        if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->DoHaptic(oc::HapticType::MediumImpact);
    }

    // An immortal character takes the blow's feedback but does not die of it.
    const bool immortal = ai->health && ai->health->isImmortal;
    // A blow equal to the remaining health kills. Setting dying_ before the routine starts keeps a
    // second blow from starting another death.
    if (health <= blow && !immortal) {
        dying_ = true;
        StartRoutine(Die());
    }

    SimpleParticleManager* fx = SimpleParticleManager::Instance();
    if (fx && fx->bloodFX) {
        ParticleElement* blood = fx->Get(*fx->bloodFX);
        blood->transform().SetPosition(damage.hitPosition);
        // The blood faces back against the blow. A blow without force has no direction to turn to,
        // so the rotation is left alone.
        if (glm::length(damage.force) > 0) blood->transform().SetRotation(oc::LookRotation(-damage.force));
    }
}

oc::Routine ExtraEnemyControl::Die() {
    if (!deathSound.empty()) {
        oc::AudioClip* clip = deathSound[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(deathSound.size())))];
        if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->PlaySound(clip, audioSource.get(), true);
    }
    // Done before the wait, so the loot appears at the moment of death and not when the corpse
    // goes.
    DropLoot();
    const int corpse = engine().layers().NameToLayer("Corpse");
    // An unknown "Corpse" layer leaves the layers unchanged; an unknown "MiniMap" layer is
    // negative and means that nothing is exempt.
    if (corpse >= 0) SetLayerRecursively(object(), corpse, engine().layers().NameToLayer("MiniMap"));
    co_await oc::WaitSeconds(kCorpseSeconds);
    // Until this point the corpse still occupies a place in the live counts, because only
    // OnDisable gives it back.
    engine().world().Destroy(&object());
}

// Draws the kind by weight first, then one of that kind's templates with equal chance. A kind with
// no templates drops nothing.
void ExtraEnemyControl::DropLoot() {
    if (dropTable.empty()) return;
    const ExtraCollectible::DropType kind = dropTable.GetRandom();
    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    if (!registry) return;
    const auto found = registry->collectibleDict.find(kind);
    if (found == registry->collectibleDict.end() || found->second.empty()) return;
    const auto& templates = found->second;
    oc::Random& random = engine().random();
    oc::Object* proto = templates[static_cast<std::size_t>(random.Range(0, static_cast<int>(templates.size())))];
    if (!proto) return;
    const oc::Vec3 at = transform().position();
    oc::Object* copy = engine().world().Instantiate(*proto, at, oc::Quat(1, 0, 0, 0));
    ExtraCollectible* loot = copy ? copy->GetComponent<ExtraCollectible>() : nullptr;
    if (!loot) return;
    const glm::vec2 dir = random.InsideUnitCircle();
    const float len = glm::length(dir);
    // Scales the random point to length 1, so only distance decides how far the loot goes; a point
    // near the centre would divide by almost zero and is replaced by the x axis. For example,
    // (0.3, 0.4) becomes (0.6, 0.8), and a distance of 3 lands 1.8 m along x and 2.4 m along z.
    const glm::vec2 flat = len > 1e-4f ? dir / len : glm::vec2(1, 0);
    const float distance = random.Range(kDropMinDistance, kDropMaxDistance);
    loot->JumpTo(at + oc::Vec3(flat.x, 0, flat.y) * distance);
}

void ExtraEnemyControl::SetLayerRecursively(oc::Object& o, int layer, int keepLayer) {
    // Stops at the whole branch: children below an exempt object keep their layers too.
    if (keepLayer >= 0 && o.layer() == keepLayer) return;
    o.SetLayer(layer);
    for (oc::Transform* child : o.transform().children()) SetLayerRecursively(child->object(), layer, keepLayer);
}

void ExtraEnemyControl::Suspend() {
    suspended_ = true;
    if (oc::AIController* ai = aiControl.get()) {
        ai->SetEnabled(false);
        oc::Rigidbody* body = ai->body ? ai->body.get() : GetComponent<oc::Rigidbody>();
        if (body) {
            // With the AI off nothing holds the character up, so gravity goes and the body becomes
            // kinematic. Clearing the velocity means it starts from rest after Resume.
            body->useGravity() = false;
            body->isKinematic() = true;
            body->velocity() = oc::Vec3(0);
        }
    }
    if (fsmController) fsmController->SetEnabled(false);
    if (spawnClear) spawnClear->SetEnabled(false);
}

// Must undo each switch Suspend made; anything added there needs its counterpart here.
void ExtraEnemyControl::Resume() {
    suspended_ = false;
    if (oc::AIController* ai = aiControl.get()) {
        ai->SetEnabled(true);
        oc::Rigidbody* body = ai->body ? ai->body.get() : GetComponent<oc::Rigidbody>();
        if (body) {
            body->useGravity() = true;
            body->isKinematic() = false;
        }
    }
    if (fsmController) fsmController->SetEnabled(true);
    if (spawnClear) spawnClear->SetEnabled(true);
}

void ExtraEnemyControl::ReturnToSpawner() {
    AIContoller* m = AIContoller::manager();
    if (!m) {
        engine().world().Destroy(&object());
        return;
    }
    // Pushed at the back, where PopCachedHuman takes from first.
    m->cachedHumans.emplace_back(this);
    ++m->stats.humansRecycled;
    Suspend();
}
