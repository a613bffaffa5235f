#include "apps/runner/PlayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "apps/runner/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/MainMenu.h"
#include "game/core/UIControl.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/ExtraPlayerTraversal.h"
#include "game/player/InteractBtn.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "platform/character/FreeClimb.h"
#include "game/player/MedkitButtonUI.h"
#include "platform/character/Inventory.h"
#include "platform/character/ShooterComponent.h"
#include "game/progression/CharacterSelectionUI.h"
#include "game/progression/CharacterSlotUI.h"
#include "game/progression/DailyReward.h"
#include "game/progression/ShopItemUI.h"
#include "game/progression/ShopUI.h"
#include "game/progression/WeaponSelectionSlot.h"
#include "game/progression/WeaponSelectionUI.h"
#include "game/core/ExtraCollectible.h"
#include "game/quests/AdjoiningPoint.h"
#include "game/quests/CompoundPoint.h"
#include "game/quests/DailyQuestSlot.h"
#include "game/quests/DailyQuestUI.h"
#include "game/quests/FightQuestPoint.h"
#include "game/quests/MoveQuestPoint.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestUIControl.h"
#include "game/quests/VehicleThiefPoint.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/WaysControl.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/population/PoliceOfficer.h"
#include "game/world_events/HealPoint.h"
#include "platform/character/AIController.h"
#include "platform/character/CharacterCore.h"

namespace overcity {

namespace {
// Frames a menu step may take before the bot moves on (a window that never opens).
constexpr int kMenuStepFrames = 240;
// Metres: close enough to a place.
constexpr float kArrived = 1.5f;
// Metres: an enemy hunting the player nearer than this is fought back.
constexpr float kDefendMetres = 15.0f;
// Health shares: below the first the bot runs from a strong foe, back at the second it
// returns; and it gives up running after a while (nothing heals it where there is no heal
// point and no medkit).
constexpr float kFleeBelowHealth = 0.25f, kFleeUntilHealth = 0.6f;
constexpr double kFleeSeconds = 20;
// Metres: a place this far above the player's feet is climbed to; this near its wall the bot
// stands at it.
constexpr float kClimbAbove = 2.5f, kAtWall = 0.7f;
// The hook: thrown at the wall this far up, from this far off at least; given this long to
// aim and throw, and not again for a while after a pull or a miss.
constexpr float kHookUp = 4.0f, kHookFrom = 5.0f;
constexpr double kHookSeconds = 3, kHookAgainAfter = 8;
// Seconds of fighting a foe without hurting it before the bot leaves it alone, and for how long.
constexpr double kHopelessSeconds = 20, kIgnoreSeconds = 60;
// Seconds: how often the bot may say no to the offers for a kind of mission it lacks, and how
// long it waits for fresh offers then.
constexpr double kDeclineOffersEvery = 25, kFreshOffersAfter = 22;
// Beyond this a place is worth driving to when already at the wheel.
constexpr float kDriveFar = 40.0f;
// Metres from a car's centre: beyond its side across (the door's side), and past its ends.
// Metres: nearer than this the bot heads straight for a place, and a corner of its route
// counts as passed (a car cannot turn on the spot).
constexpr float kStraightMetres = 6.0f, kCornerMetres = 1.5f, kDriveCornerMetres = 8.0f;
constexpr int kRouteFrames = 30;
constexpr float kDoorSide = 1.4f, kClearOfCar = 3.8f;

UIControl* Hud() {
    auto* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    return stage ? stage->UIControl.get() : nullptr;
}

bool Alive(const oc::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* c = o->GetComponent<oc::CharacterCore>();
    return !c || !c->isDead();
}

// Pressable and really on screen: windows open and close by tweening their scale or position,
// so a closed window's buttons stay active but shrink to nothing or slide away.
const oc::RectTransform* Shown(const oc::Engine& engine, const oc::Button* b) {
    const oc::RectTransform* r = Autopilot::Pressable(b);
    if (!r) return nullptr;
    oc::Vec3 c[4];
    r->GetWorldCorners(c);
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
    const auto* input = const_cast<oc::Engine&>(engine).system<oc::InputSystem>();
    if (w < 4 || h < 4 || x < 0 || y < 0 || x > input->screenWidth() || y > input->screenHeight()) return nullptr;
    // A window still growing in or shrinking away is not ready yet.
    for (const oc::Transform* t = &r->transform(); t; t = t->parent())
        if (t->localScale().x < 0.9f) return nullptr;
    // And within a finger's reach: nothing (a loading cover, another window) lies over it.
    const oc::Graphic* hit = const_cast<oc::Engine&>(engine).system<oc::UISystem>()->Raycast({x, y});
    if (!hit || !(&hit->transform() == &r->transform() || hit->transform().IsChildOf(r->transform()))) return nullptr;
    return r;
}

}  // namespace

PlayBot::PlayBot(Autopilot& pilot, std::uint32_t seed, double watch)
    : pilot_(pilot), rng_(seed), watch_(watch), combat_(pilot, rng_, watch) {}

bool PlayBot::Uses(const std::string& screen) const {
    return (choosingWeapon_ && screen == WeaponSelectionUI::kScreenName) || (shopping_ && screen == ShopUI::kScreenName);
}

int PlayBot::Finished(QuestType type) const { return finished_[static_cast<int>(type)]; }

bool PlayBot::WaitsForOtherOffers(double now, QuestType offered) {
    // Only for a kind it has never finished: a player tries what it has not done yet.
    const int least = *std::min_element(std::begin(finished_), std::end(finished_));
    if (least > 0 || Finished(offered) <= least || now < declineAgainAt_) return false;
    // Fresh offers come after the quest button's cool-down.
    declineAgainAt_ = now + kDeclineOffersEvery;
    nextMissionTry_ = now + kFreshOffersAfter;
    return true;
}

void PlayBot::WatchLine() {
    if (!QuestManager::HaveInstance()) return;
    QuestLine* line = QuestManager::Instance()->current.get();
    if (!line || !line->isActivated || line == watchedLine_.get()) return;
    watchedLine_ = line;
    const int type = static_cast<int>(line->type);
    line->Completed.Subscribe([this, type] { ++finished_[type]; });
}

bool PlayBot::WatchVideo() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < watch_; }

bool PlayBot::TapObject(oc::Engine& engine, const oc::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* r = o->GetComponent<oc::RectTransform>();
    if (const auto* b = o->GetComponent<oc::Button>(); b && !b->IsInteractable()) return false;
    return r && pilot_.Tap(engine, *r);
}

void PlayBot::PressKey(oc::Engine& engine, const char* key) {
    auto* input = engine.system<oc::InputSystem>();
    if (keyDown_) {
        input->SetKey(keyDown_, false);
        keyDown_ = nullptr;
        return;
    }
    input->SetKey(key, true);
    keyDown_ = key;
}

// --- the menu ---

bool PlayBot::Menu(oc::Engine& engine, MainMenu& menu) {
    if (menu_ != &menu) {
        menu_ = &menu;
        menuStep_ = MenuStep::Reward;
        menuFrames_ = menuWait_ = 0;
        slotIndex_ = 0;
        opened_ = false;
    }
    if (menuStep_ == MenuStep::Done) return false;
    // The menu comes up behind the loading cover: wait until its play button can be reached.
    if (!Shown(engine, menu.playButton.get()) && ++menuWait_ < kMenuStepFrames) return true;
    if (++menuFrames_ > kMenuStepFrames) {
        menuStep_ = static_cast<MenuStep>(static_cast<int>(menuStep_) + 1);
        menuFrames_ = 0;
        slotIndex_ = 0;
        opened_ = false;
        return true;
    }
    bool busy = false;
    switch (menuStep_) {
        case MenuStep::Reward: busy = MenuReward(engine, menu); break;
        case MenuStep::Quests: busy = MenuQuests(engine, menu); break;
        case MenuStep::Characters: busy = MenuCharacters(engine); break;
        case MenuStep::Done: break;
    }
    if (!busy) {
        menuStep_ = static_cast<MenuStep>(static_cast<int>(menuStep_) + 1);
        menuFrames_ = 0;
        slotIndex_ = 0;
        opened_ = false;
    }
    return true;
}

bool PlayBot::MenuReward(oc::Engine& engine, MainMenu&) {
    auto* reward = engine.world().FindObjectOfType<DailyReward>(true);
    if (!reward) return false;
    if (!reward->ClaimedToday()) {
        if (WatchVideo())
            if (const auto* r = Shown(engine, reward->claimAdsBtn.get())) return pilot_.Tap(engine, *r), true;
        if (const auto* r = Shown(engine, reward->claimBtn.get())) return pilot_.Tap(engine, *r), true;
        if (!opened_ || menuFrames_ % 30 == 0)  // a tap may land on a screen that was still closing
            if (const auto* r = Shown(engine, reward->openBtn.get())) return opened_ = pilot_.Tap(engine, *r), true;
        return opened_ && menuFrames_ < 90;  // the window may still be opening
    }
    if (const auto* r = Shown(engine, reward->closeBtn.get())) return pilot_.Tap(engine, *r), true;
    return false;
}

bool PlayBot::MenuQuests(oc::Engine& engine, MainMenu&) {
    auto* quests = engine.world().FindObjectOfType<DailyQuestUI>(true);
    if (!quests) return false;
    const auto* close = Shown(engine, quests->closeBtn.get());
    if (!close) {
        // Open it once; it may also have opened by itself.
        if (!opened_ || menuFrames_ % 30 == 0)  // a tap may land on a screen that was still closing
            if (const auto* r = Shown(engine, quests->openBtn.get())) return opened_ = pilot_.Tap(engine, *r), true;
        return opened_ && menuFrames_ < 90;
    }
    for (const auto& slot : quests->slotList)
        if (const auto* r = slot ? Shown(engine, slot->claimBtn.get()) : nullptr) return pilot_.Tap(engine, *r), true;
    pilot_.Tap(engine, *close);
    return false;
}

bool PlayBot::MenuCharacters(oc::Engine& engine) {
    auto* chars = engine.world().FindObjectOfType<CharacterSelectionUI>(true);
    if (!chars) return false;
    const auto* close = Shown(engine, chars->closeBtn.get());
    if (!close) {
        if (!opened_ || menuFrames_ % 30 == 0)  // a tap may land on a screen that was still closing
            if (const auto* r = Shown(engine, chars->openBtn.get())) return opened_ = pilot_.Tap(engine, *r), true;
        return opened_ && menuFrames_ < 90;
    }
    // Affordable: unlock; else now and then a video towards it.
    if (const auto* r = Shown(engine, chars->unlockBtn.get())) return pilot_.Tap(engine, *r), true;
    if (pilot_.cooldown_ == 0 && !pilot_.fingerDown_) {
        if (slotIndex_ < static_cast<int>(chars->slotList.size())) {
            const auto& slot = chars->slotList[static_cast<std::size_t>(slotIndex_++)];
            if (const auto* r = slot ? Shown(engine, slot->button.get()) : nullptr) pilot_.Tap(engine, *r);
            return true;
        }
        pilot_.Tap(engine, *close);
        return false;
    }
    return true;
}

// --- the stage ---

QuestPointBase* PlayBot::CurrentStep() const {
    if (!QuestManager::HaveInstance()) return nullptr;
    QuestLine* line = QuestManager::Instance()->current.get();
    if (!line || !line->isActivated) return nullptr;
    if (line->questIndex < 0 || line->questIndex >= line->stepCount()) return nullptr;
    QuestPointBase* step = line->questLine[static_cast<std::size_t>(line->questIndex)].get();
    // A compound step leads through its first running part that still needs doing.
    if (auto* compound = dynamic_cast<CompoundPoint*>(step)) {
        for (const auto* list : {&compound->MustCompletePoint, &compound->ExtraPoint})
            for (const auto& part : *list)
                if (part && part->isActivated) return part.get();
    }
    return step && step->isActivated ? step : nullptr;
}

void PlayBot::Stage(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    if (!player) return pilot_.ReleaseStick(engine);
    const std::string& scene = engine.scenes().activeSceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneStart_ = engine.time().time();
        shopped_ = false;
        gate_ = nullptr;
        drop_ = nullptr;
        stillFrames_ = 0;
        shop_ = engine.world().FindObjectOfType<ShopUI>(true);
        healPoints_.clear();
        for (HealPoint* h : engine.world().FindObjectsOfType<HealPoint>(true)) healPoints_.emplace_back(h);
        roads_.clear();
        for (Node* r : engine.world().FindObjectsOfType<Node>(true)) roads_.emplace_back(r);
        roadGraph_.built = false;
        gates_.clear();
        for (AdjoiningPoint* g : engine.world().FindObjectsOfType<AdjoiningPoint>(true)) gates_.emplace_back(g);
        combat_.EnterMap(engine);
    }
    if (keyDown_) return PressKey(engine, keyDown_);
    if (player->CurrentHealth() <= 0) {
        combat_.Rest(engine);
        return pilot_.ReleaseStick(engine);
    }
    wantsToMove_ = false;
    WatchLine();

    bool busy = Shop(engine);
    if (!busy) busy = WeaponSlot(engine);
    if (!busy) busy = Heal(engine);
    QuestPointBase* step = CurrentStep();
    if (!busy && !dynamic_cast<FightQuestPoint*>(step)) busy = Defend(engine);
    if (!busy && step) busy = PlayStep(engine, *step);
    if (!busy) busy = PickUp(engine);
    if (!busy) busy = Travel(engine);
    if (!busy) busy = TakeMission(engine);
    if (!busy) {
        // Nothing else to do: out of the car, and to the gems.
        if (!GetOut(engine)) {
            pilot_.Walk(engine);
            wantsToMove_ = pilot_.stickDown_;
        }
    }
    combat_.Rest(engine);
    Unstick(engine);
}

bool PlayBot::PlayStep(oc::Engine& engine, QuestPointBase& step) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    const oc::Vec3 at = player->transform().position();
    if (auto* fight = dynamic_cast<FightQuestPoint*>(&step)) {
        // The nearest, passing over one it could not hurt for a while (while there are others).
        const oc::Object* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        const double now = engine.time().time();
        for (const auto& e : fight->enemyList)
            if (Alive(e.get()))
                if (const float d = glm::distance(e->transform().position(), at) + (Ignored(*e, now) ? 1e4f : 0.0f); d < best)
                    best = d, nearest = e.get();
        if (!nearest) return false;
        if (GetOut(engine)) return true;
        if (!Fight(engine, *nearest)) Fight(engine, *nearest);  // given up on: fought on all the same
        return true;
    }
    if (auto* theft = dynamic_cast<VehicleThiefPoint*>(&step)) {
        ExtraVehicleControl* car = theft->vehicle.get();
        VehicleComponent* vc = car ? car->vehicleComponent.get() : nullptr;
        if (!vc || !vc->handleTrigger) return false;
        auto* driver = player->GetComponent<DriveVehicle>();
        if (driver && driver->inVehicle && driver->vehicleControl.get() != car && GetOut(engine)) return true;
        return GetIn(engine, *vc->handleTrigger, car->transform());
    }
    if (dynamic_cast<MoveQuestPoint*>(&step)) {
        GoTo(engine, step.transform().position(), true);
        return true;
    }
    // Other steps (the police called in, say) end by themselves: carry on meanwhile.
    return false;
}

bool PlayBot::Hurting(const oc::Object& foe, double now) {
    const auto* c = foe.GetComponent<oc::CharacterCore>();
    const float health = c ? c->currentHealth() : 0.0f;
    if (&foe != hurtFoe_.get() || health < hurtFoeHealth_) {
        hurtFoe_ = const_cast<oc::Object*>(&foe);
        hurtFoeHealth_ = health;
        hurtSince_ = now;
    }
    if (now - hurtSince_ < kHopelessSeconds) return true;
    ignoredFoe_ = hurtFoe_;
    ignoreUntil_ = now + kIgnoreSeconds;
    hurtFoe_ = nullptr;
    return false;
}

bool PlayBot::Fight(oc::Engine& engine, const oc::Object& foe) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    if (!Hurting(foe, engine.time().time())) return false;
    if (combat_.Medkit(engine)) return true;
    if (Flee(engine, foe)) return true;
    const oc::Vec3 at = foe.transform().position();
    if (Autopilot::FlatDistance(at, player->transform().position()) > BotCombat::kShootingRange || !BotCombat::Seen(engine, foe)) {
        // Into sight and range along the route, looking its way.
        GoTo(engine, at, false);
        combat_.Aim(engine, BotCombat::AimPoint(foe));
        return true;
    }
    combat_.Engage(engine, foe);
    return true;
}

bool PlayBot::Defend(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    const oc::Object* self = &player->object().transform().root().object();
    const oc::Vec3 at = player->transform().position();
    if (--attackerSearch_ <= 0) {
        // Twice a second (a search visits every object): the nearest enemy hunting the player
        // close by. Officers are left alone: shooting them only calls more police.
        attackerSearch_ = 15;
        const oc::Object* nearest = nullptr;
        float best = kDefendMetres;
        engine.world().FindObjectsOfType(enemies_);
        for (ExtraEnemyControl* e : enemies_) {
            const oc::Object& o = e->object();
            if (!Alive(&o) || !o.CompareTag("Enemy") || o.GetComponent<PoliceOfficer>() || !e->aiControl ||
                e->aiControl->currentTarget.get() != self || Ignored(o, engine.time().time()))
                continue;
            if (const float d = Autopilot::FlatDistance(o.transform().position(), at); d < best) best = d, nearest = &o;
        }
        attacker_ = const_cast<oc::Object*>(nearest);
    }
    const oc::Object* foe = attacker_.get();
    if (!foe || !Alive(foe) || Ignored(*foe, engine.time().time())) return false;
    if (GetOut(engine)) return true;
    return Fight(engine, *foe);
}

bool PlayBot::Flee(oc::Engine& engine, const oc::Object& foe) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    const double now = engine.time().time();
    const float share = player->MaxHealth() > 0 ? player->CurrentHealth() / player->MaxHealth() : 1.0f;
    if (fleeing_ && (share >= kFleeUntilHealth || now > fleeUntil_)) fleeing_ = false;
    if (!fleeing_) {
        if (share >= kFleeBelowHealth || !BotCombat::Strong(foe)) return false;
        fleeing_ = true;
        fleeUntil_ = now + kFleeSeconds;
        fleeGoalAt_ = 0;
    }
    combat_.Rest(engine);
    if (Heal(engine)) return true;
    const oc::Vec3 me = player->transform().position();
    if (now >= fleeGoalAt_) {
        // Straight away from the foe, onto the walkable ground; picked again now and then.
        fleeGoalAt_ = now + 2;
        oc::Vec3 away = me - foe.transform().position();
        away.y = 0;
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : oc::Vec3(1, 0, 0);
        fleeGoal_ = me + away * 30.0f;
        oc::NavMeshHit hit;
        if (oc::Navigation::Of(engine).SamplePosition(fleeGoal_, hit, 20)) fleeGoal_ = hit.position;
    }
    GoTo(engine, fleeGoal_, true);
    return true;
}

void PlayBot::GoTo(oc::Engine& engine, const oc::Vec3& point, bool mayDrive) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    auto* driver = player->GetComponent<DriveVehicle>();
    const float d = Autopilot::FlatDistance(point, player->transform().position());
    if (driver && driver->inVehicle) {
        if (mayDrive && d > kArrived * 4) {
            const oc::Vec3 next = Along(engine, point, kDriveCornerMetres, true);
            pilot_.DriveToward(engine, &next);
            wantsToMove_ = true;
            return;
        }
        if (GetOut(engine)) return;
    }
    pilot_.LiftPedals(engine);
    if (Traverse(engine, point)) return;
    if (d < kArrived) return pilot_.ReleaseStick(engine);
    // Far with a free car at hand: the bot takes it (the theft of the traffic the police see).
    (void)kDriveFar;
    if (!pilot_.WalkToward(engine, Along(engine, point, kCornerMetres, false))) return pilot_.ReleaseStick(engine);
    wantsToMove_ = true;
}

bool PlayBot::Traverse(oc::Engine& engine, const oc::Vec3& point) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    ExtraPlayerTraversal* traversal = player->traversal.get();
    const oc::FreeClimb* climb = player->freeClimb.get();
    if (!traversal || !climb) return false;
    const oc::Vec3 me = player->transform().position();
    if (climb->isClimbing) {
        // Straight up: past the top the climb puts the player on the roof.
        pilot_.PushStick(engine, {0, 1});
        return true;
    }
    if (traversal->gliding) {
        // The glider goes where the camera looks.
        combat_.Aim(engine, point);
        pilot_.PushStick(engine, {0, 1});
        return true;
    }
    if (traversal->GroundDistance > ExtraPlayerTraversal::kGlideHeight + 1 && point.y < me.y - kClimbAbove) {
        // Off a roof and falling: open the glider.
        PressKey(engine, "space");
        return true;
    }
    if (point.y - me.y < kClimbAbove) return false;
    // The building the point stands on: its wall nearest to the player.
    auto* physics = engine.system<oc::Physics>();
    oc::RaycastHit roof;
    if (!physics || !physics->Raycast(point + oc::Vec3(0, 1, 0), -oc::kUp, roof, 3, engine.layers().GetMask({"Building"}),
                                      oc::QueryTriggerInteraction::Ignore) ||
        !roof.collider->object().CompareTag(climb->climbableTag))
        return false;
    oc::Vec3 wall = roof.collider->ClosestPoint(me + oc::Vec3(0, climb->chestHeight, 0));
    wall.y = me.y;
    if (Hook(engine, *traversal, wall + oc::Vec3(0, kHookUp, 0))) return true;
    if (Autopilot::FlatDistance(wall, me) > kAtWall) {
        pilot_.WalkToward(engine, Autopilot::FlatDistance(wall, me) < kStraightMetres ? wall : Along(engine, wall, kCornerMetres, false));
        wantsToMove_ = true;
        return true;
    }
    // At the wall, facing it: the climb button shows.
    UIControl* ui = Hud();
    const auto* interact = ui && ui->interactBtn ? ui->interactBtn->GetComponent<InteractBtn>() : nullptr;
    if (const auto* r = interact ? Shown(engine, interact->climbBtn.get()) : nullptr) {
        pilot_.ReleaseStick(engine);
        pilot_.Tap(engine, *r);
        return true;
    }
    pilot_.WalkToward(engine, wall + (wall - me));  // into the wall, to face it
    return true;
}

bool PlayBot::Hook(oc::Engine& engine, const ExtraPlayerTraversal& traversal, const oc::Vec3& anchor) {
    const double now = engine.time().time();
    if (hookUntil_ > 0 && now > hookUntil_) hookUntil_ = 0, nextHookAt_ = now + kHookAgainAfter;  // missed
    if (traversal.hasAnchor()) {
        // Flying: hands off until the pull ends at the wall.
        pilot_.ReleaseStick(engine);
        hookUntil_ = 0;
        nextHookAt_ = now + kHookAgainAfter;
        return true;
    }
    if (traversal.grapplePrep) {
        // Aiming: the camera onto the wall, then the throw (the attack key).
        pilot_.ReleaseStick(engine);
        if (combat_.Aim(engine, hookAnchor_) < 3.0f) PressKey(engine, "x");
        return true;
    }
    // From afar, with uses left: the hook (its key) saves the walk.
    const float d = Autopilot::FlatDistance(anchor, Autopilot::PlayerControl()->transform().position());
    if (now < nextHookAt_ || traversal.grappleUseCount <= 0 || d < kHookFrom || d > traversal.effectiveDistance) return false;
    hookUntil_ = now + kHookSeconds;
    hookAnchor_ = anchor;
    PressKey(engine, "f");
    return true;
}

oc::Vec3 PlayBot::Along(oc::Engine& engine, const oc::Vec3& point, float corner, bool roads) {
    // The way the route guide shows: the navigation path, looked up again every second or
    // when the goal moves; the bot heads for its next corner. Straight at the goal, it ran
    // into buildings and walls and stood there pushing.
    const oc::Vec3 at = Autopilot::PlayerControl()->transform().position();
    if (Autopilot::FlatDistance(point, at) < kStraightMetres) return point;
    if (--routeAge_ <= 0 || Autopilot::FlatDistance(point, routeGoal_) > 2.0f) {
        routeAge_ = kRouteFrames;
        routeGoal_ = point;
        route_.clear();
        if (roads) RoadRoute(at, point, route_);
        else if (oc::Navigation::Of(engine).CalculatePath(at, point, oc::Navigation::kAllAreas, routePath_))
            route_ = routePath_.corners;
        routeNext_ = 1;
    }
    // The path runs from where the player stood: its next corner not yet reached.
    while (routeNext_ + 1 < route_.size() && Autopilot::FlatDistance(route_[routeNext_], at) < corner) ++routeNext_;
    if (routeNext_ < route_.size()) return route_[routeNext_];
    return point;
}

void PlayBot::BuildRoadLinks() {
    RoadGraph& g = roadGraph_;
    const std::size_t n = g.nodes.size();
    g.index.clear();
    for (std::size_t i = 0; i < n; ++i) g.index.emplace_back(g.nodes[i], i);
    // A node listed twice answers with its first place, as the first entry of its run.
    std::sort(g.index.begin(), g.index.end());
    // Every link both ways, in the order the roads name them: counted first, then written into
    // one flat list by node.
    auto eachLink = [&](auto&& add) {
        auto link = [&](std::size_t a, const Node* b) {
            if (!b) return;
            const auto it =
                std::lower_bound(g.index.begin(), g.index.end(), std::pair<const Node*, std::size_t>(b, 0));
            if (it != g.index.end() && it->first == b && it->second != a) add(a, it->second);
        };
        for (std::size_t i = 0; i < n; ++i) {
            link(i, g.nodes[i]->previousNode.get());
            link(i, g.nodes[i]->nextNode.get());
            if (const auto* junction = dynamic_cast<const WaysControl*>(g.nodes[i])) {
                for (int k = 1; k <= 4; ++k) link(i, junction->way(k));
                for (const auto& w : junction->waysConnected) link(i, w.get());
            }
        }
    };
    g.firstLink.assign(n + 1, 0);
    eachLink([&](std::size_t a, std::size_t b) { ++g.firstLink[a + 1], ++g.firstLink[b + 1]; });
    for (std::size_t i = 0; i < n; ++i) g.firstLink[i + 1] += g.firstLink[i];
    g.links.resize(g.firstLink[n]);
    g.cursor.assign(g.firstLink.begin(), g.firstLink.end() - 1);
    eachLink([&](std::size_t a, std::size_t b) { g.links[g.cursor[a]++] = b, g.links[g.cursor[b]++] = a; });
}

void PlayBot::RoadRoute(const oc::Vec3& from, const oc::Vec3& to, std::vector<oc::Vec3>& route) {
    // The road network as a graph (its links both ways, junctions with their exits), and the
    // shortest way over it from the node nearest the car to the node nearest the goal. The
    // walkers' route cuts across corners and kerbs a car cannot take. The graph is kept until
    // the roads change: the map's road list is read again or a road is switched on or off (their
    // links come from the city's build and never change).
    RoadGraph& g = roadGraph_;
    bool same = g.built;
    std::size_t count = 0;
    for (const auto& ref : roads_)
        if (const Node* node = ref.get(); node && node->object().activeInHierarchy()) {
            if (count == g.nodes.size()) {
                g.nodes.push_back(node);
                same = false;
            } else if (g.nodes[count] != node) {
                g.nodes[count] = node;
                same = false;
            }
            ++count;
        }
    if (count != g.nodes.size()) {
        g.nodes.resize(count);
        same = false;
    }
    g.built = true;
    const std::size_t n = g.nodes.size();
    route.clear();
    if (n == 0) {
        route.assign({from, to});
        return;
    }
    if (!same) BuildRoadLinks();
    auto nearest = [&](const oc::Vec3& p) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (Autopilot::FlatDistance(g.nodes[i]->transform().position(), p) < Autopilot::FlatDistance(g.nodes[best]->transform().position(), p)) best = i;
        return best;
    };
    const std::size_t start = nearest(from), goal = nearest(to);
    g.dist.assign(n, std::numeric_limits<float>::max());
    g.prev.assign(n, n);
    g.done.assign(n, false);
    auto& dist = g.dist;
    auto& prev = g.prev;
    auto& done = g.done;
    dist[start] = 0;
    for (std::size_t round = 0; round < n; ++round) {
        std::size_t u = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && dist[i] < std::numeric_limits<float>::max() && (u == n || dist[i] < dist[u])) u = i;
        if (u == n || u == goal) break;
        done[u] = true;
        for (std::size_t k = g.firstLink[u]; k < g.firstLink[u + 1]; ++k) {
            const std::size_t v = g.links[k];
            const float d = dist[u] + Autopilot::FlatDistance(g.nodes[u]->transform().position(), g.nodes[v]->transform().position());
            if (d < dist[v]) dist[v] = d, prev[v] = u;
        }
    }
    if (dist[goal] == std::numeric_limits<float>::max()) {
        route.assign({from, to});
        return;
    }
    route.push_back(to);
    for (std::size_t i = goal; i != n; i = prev[i]) route.push_back(g.nodes[i]->transform().position());
    route.push_back(from);
    std::reverse(route.begin(), route.end());
}

bool PlayBot::GetIn(oc::Engine& engine, const oc::Object& door, const oc::Transform& car) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    auto* driver = player->GetComponent<DriveVehicle>();
    if (!driver) return false;
    if (driver->inVehicle) return false;  // the step completes as the wheel is taken
    // At this car's door, not another's: a car parked beside it offers its own door too.
    if (driver->canEnter && driver->handleTrigger.get() == &door && pilot_.TapVehicleButton(engine)) return true;
    if (driver->transform().parent()) {
        pilot_.ReleaseStick(engine);
        return true;
    }
    // Round the car to its door rather than through it: walking into a car shoves it along
    // (against a wall, the door can no longer be reached). In the car's frame: a across, out
    // of the door's side; b along its length.
    const oc::Vec3 handle = door.transform().position(), centre = car.position();
    oc::Vec3 out = car.right();
    out.y = 0;
    if (glm::length(out) < 1e-3f) return GoTo(engine, handle, false), true;
    out = glm::normalize(out);
    if (glm::dot(handle - centre, out) < 0) out = -out;
    const oc::Vec3 along(-out.z, 0, out.x);
    const oc::Vec3 rel = player->transform().position() - centre;
    const float a = glm::dot(rel, out), b = glm::dot(rel, along);
    const float side = b < 0 ? -1.0f : 1.0f;
    // A door well out at the side (a car's); a bike is mounted from where the player stands.
    const float doorA = glm::dot(handle - centre, out);
    if (doorA < kDoorSide || a > kDoorSide) return GoTo(engine, handle, false), true;
    // Out past an end, then round it; the corners are passed by, not stood on.
    const oc::Vec3 corner = std::abs(b) < kClearOfCar ? centre + out * a + along * (side * (kClearOfCar + 0.5f))
                                                      : centre + out * (kDoorSide + 1.0f) + along * (side * kClearOfCar);
    pilot_.LiftPedals(engine);
    if (!pilot_.WalkToward(engine, corner)) pilot_.ReleaseStick(engine);
    else wantsToMove_ = true;
    return true;
}

bool PlayBot::GetOut(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    auto* driver = player ? player->GetComponent<DriveVehicle>() : nullptr;
    if (!driver || !driver->inVehicle) return false;
    pilot_.LiftPedals(engine);
    pilot_.TapVehicleButton(engine);
    return true;
}

bool PlayBot::Heal(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    if (player->MaxHealth() <= 0 || player->CurrentHealth() >= player->MaxHealth() * kHealBelow) return false;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    const HealPoint* nearest = nullptr;
    float best = 150;  // metres: farther is not worth the walk
    for (const auto& ref : healPoints_)
        if (const HealPoint* h = ref.get(); h && h->object().activeInHierarchy() && profile && profile->Money() >= h->cost)
            if (const float d = Autopilot::FlatDistance(h->transform().position(), player->transform().position()); d < best)
                best = d, nearest = h;
    if (!nearest) return false;
    GoTo(engine, nearest->transform().position(), true);
    return true;
}

bool PlayBot::Shop(oc::Engine& engine) {
    ShopUI* shop = shop_.get();
    if (!shop) return false;
    if (shop->IsOpen()) {
        // A medkit for the fights when it has none to spare, and one more article it can pay
        // for; then close.
        ExtraDataManager* profile = ExtraDataManager::Instance();
        if (!shopped_ && profile && ++shopFrames_ > 15 && shopFrames_ % 15 == 1) {
            ShopItemUI* pick = nullptr;
            const oc::Inventory* items = Autopilot::PlayerControl()->Items();
            const bool wantsMedkit = items && items->GetAmount(MedkitButtonUI::kMedkitItemId) < 2;
            engine.world().FindObjectsOfType<ShopItemUI>(shopItems_);
            for (ShopItemUI* item : shopItems_)
                if (item->moneyPrice <= profile->Money() && item->gemPrice <= profile->Gem() &&
                    (item->moneyPrice > 0 || item->gemPrice > 0))
                    if (!pick || (wantsMedkit && item->itemID == MedkitButtonUI::kMedkitItemId)) pick = item;
            if (pick && TapObject(engine, &pick->object())) {
                shopped_ = ++shopBought_ >= 2;
                return true;
            }
        }
        if (shopFrames_ > 45 || shopped_) {
            if (const auto* r = Autopilot::Pressable(shop->closeBtn.get())) pilot_.Tap(engine, *r);
            shopped_ = true;
            shopping_ = false;
        }
        return true;
    }
    shopFrames_ = 0;
    shopBought_ = 0;
    // Once per map visit, when no mission runs and there is money to spend.
    if (shopped_ || CurrentStep() || engine.time().time() - sceneStart_ < 30) return false;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile || profile->Money() < 100) return false;
    if (const auto* r = Autopilot::Pressable(shop->shopBtn.get())) {
        pilot_.ReleaseStick(engine);
        shopping_ = pilot_.Tap(engine, *r);
        return true;
    }
    return false;
}

bool PlayBot::Travel(oc::Engine& engine) {
    const double now = engine.time().time();
    if (now - sceneStart_ < kTravelAfterSeconds || now < nextTravelTry_) return false;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return false;
    AdjoiningPoint* gate = gate_.get();
    if (!gate) {
        // The nearest gate that is open, or that the purse can open or pay a good part of:
        // instalments paid stay paid, so a player chips away at a dear gate.
        ExtraPlayerControl* player = Autopilot::PlayerControl();
        float best = std::numeric_limits<float>::max();
        for (const auto& ref : gates_) {
            AdjoiningPoint* g = ref.get();
            if (!g || !g->object().activeInHierarchy()) continue;
            const int owed = g->Unlocked() ? 0 : g->unlockAmount - g->currentAmount;
            if (owed > profile->Gem() && profile->Gem() < kTravelInstalmentGems) continue;
            if (const float d = Autopilot::FlatDistance(g->transform().position(), player->transform().position()); d < best)
                best = d, gate = g;
        }
        gate_ = gate;
    }
    if (!gate) return false;
    // Out of gems before it opened: come back with more.
    if (!gate->Unlocked() && profile->Gem() < std::max(1, gate->Instalment())) {
        gate_ = nullptr;
        nextTravelTry_ = now + kTravelAfterSeconds;
        return false;
    }
    // Paying and travelling both want the player standing still inside.
    GoTo(engine, gate->transform().position(), true);
    return true;
}

bool PlayBot::WeaponSlot(oc::Engine& engine) {
    UIControl* ui = Hud();
    WeaponSelectionUI* selection =
        ui && ui->weaponSelectionUI ? ui->weaponSelectionUI->GetComponent<WeaponSelectionUI>() : nullptr;
    if (!selection) return false;
    if (selection->isOpen()) {
        // The slot on offer: bought with money when the purse allows, or through its video.
        if (!slotTried_ && ++slotFrames_ > 10) {
            slotTried_ = true;
            choosingWeapon_ = false;
            const int i = selection->lockedIndex;
            if (i >= 0 && i < static_cast<int>(selection->selectionSlots.size()))
                if (WeaponSelectionSlot* slot = selection->selectionSlots[static_cast<std::size_t>(i)].get()) {
                    ExtraDataManager* profile = ExtraDataManager::Instance();
                    const bool video = slot->price == WeaponSelectionSlot::kVideoPrice;
                    if ((video && WatchVideo()) || (!video && profile && profile->Money() >= slot->price))
                        if (const auto* r = Autopilot::Pressable(slot->button.get())) return pilot_.Tap(engine, *r), true;
                }
        }
        // Then close it (buying may already have).
        if (slotTried_ && ++slotFrames_ > 30)
            if (const auto* r = Autopilot::Pressable(selection->closeBtn.get())) pilot_.Tap(engine, *r);
        return true;
    }
    slotFrames_ = 0;
    if (choosingWeapon_ && engine.time().time() > nextSlotTry_ - 57) choosingWeapon_ = false;  // never opened
    // Between missions, when the slot on offer is affordable (or a video), at most once a minute.
    ExtraDataManager* profile = ExtraDataManager::Instance();
    const double now = engine.time().time();
    if (now < nextSlotTry_ || CurrentStep() || !profile) return false;
    const int i = selection->lockedIndex;
    if (i < 0 || i >= static_cast<int>(selection->selectionSlots.size())) return false;
    const WeaponSelectionSlot* offer = selection->selectionSlots[static_cast<std::size_t>(i)].get();
    if (!offer || (offer->price != WeaponSelectionSlot::kVideoPrice && profile->Money() < offer->price)) return false;
    auto* driver = Autopilot::PlayerControl()->GetComponent<DriveVehicle>();
    if (driver && driver->inVehicle) return false;
    pilot_.ReleaseStick(engine);
    PressKey(engine, "q");
    nextSlotTry_ = now + 60;
    slotTried_ = false;
    choosingWeapon_ = true;
    return true;
}

bool PlayBot::PickUp(oc::Engine& engine) {
    const double now = engine.time().time();
    ExtraCollectible* drop = drop_.get();
    if (drop && (!drop->object().activeInHierarchy() || now > dropUntil_)) drop = nullptr, drop_ = nullptr;
    if (!drop && --dropSearch_ <= 0) {
        // Drops come and go: look around twice a second (a search visits every object).
        dropSearch_ = 15;
        const oc::Vec3 at = Autopilot::PlayerControl()->transform().position();
        float best = 25;  // metres
        engine.world().FindObjectsOfType(drops_);
        for (ExtraCollectible* c : drops_)
            if (const float d = Autopilot::FlatDistance(c->transform().position(), at); d < best) best = d, drop = c;
        drop_ = drop;
        // Out of reach: give up on it (one on a roof is worth a climb).
        dropUntil_ = now + (drop && drop->transform().position().y - at.y > kClimbAbove ? 45 : 8);
    }
    if (!drop) return false;
    GoTo(engine, drop->transform().position(), false);
    return true;
}

bool PlayBot::TakeMission(oc::Engine& engine) {
    if (!QuestManager::HaveInstance()) return false;
    QuestManager* quests = QuestManager::Instance();
    if (QuestLine* line = quests->current.get(); line && line->isActivated) return false;
    const double now = engine.time().time();
    if (now < nextMissionTry_) return false;
    QuestUIControl* hud = quests->UIControl.get();
    const auto* r = hud ? Autopilot::Pressable(hud->QuestButton.get()) : nullptr;
    if (!r) return false;
    nextMissionTry_ = now + 5;
    pilot_.ReleaseStick(engine);
    pilot_.Tap(engine, *r);
    return true;
}

void PlayBot::Unstick(oc::Engine& engine) {
    ExtraPlayerControl* player = Autopilot::PlayerControl();
    const oc::Vec3 pos = player->transform().position();
    auto* driver = player->GetComponent<DriveVehicle>();
    const bool driving = driver && driver->inVehicle;
    if (!wantsToMove_ || driving || glm::distance(pos, lastPos_) > 0.05f) {
        stillFrames_ = 0;
        lastPos_ = pos;
        return;
    }
    // A second of pushing against something: jump (twice in a row makes the double jump).
    if (++stillFrames_ % 30 == 0)
        if (UIControl* ui = Hud()) TapObject(engine, ui->jumpBtn.get());
}

}  // namespace overcity
