#pragma once
// Gets the steps of a map's own quest lines done the way a player would, in the loaded scene:
// into a move step's trigger (on foot, or at the wheel once a car is taken), every enemy of a
// fight step shot down by the player, a theft step's car entered with the interact key, an
// arrest step left to itself, a compound's sub-steps played in turn (its required ones, else
// one extra). The player is put on the spot rather than walked there: whether the way fits the
// line's time is the route check's business.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/quests/ArrestQuestPoint.h"
#include "game/quests/CompoundPoint.h"
#include "game/quests/FightQuestPoint.h"
#include "game/quests/MoveQuestPoint.h"
#include "game/quests/QuestLine.h"
#include "game/quests/VehicleThiefPoint.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"

namespace questtest {

class LinePlayer {
public:
    static constexpr double kFrame = 1.0 / 30;

    explicit LinePlayer(oc::Engine& engine) : engine_(engine) {
        player_ = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
        EXPECT_NE(player_, nullptr);
        if (player_) drive_ = player_->GetComponent<DriveVehicle>();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(kFrame);
    }
    void StepSeconds(double s) { Steps(static_cast<int>(s / kFrame + 0.5)); }

    ExtraPlayerControl* player() const { return player_; }
    bool driving() const { return drive_ && drive_->inVehicle; }

    // Plays the line's current step; false (with a failure) when it did not end.
    bool PlayCurrentStep(QuestLine& line) {
        if (line.questIndex < 0 || line.questIndex >= line.stepCount()) return false;
        QuestPointBase* step = line.questLine[static_cast<std::size_t>(line.questIndex)].get();
        if (!step) return false;
        const std::string where = line.object().name() + "/" + step->object().name();
        Play(*step, where);
        Steps(3);
        EXPECT_FALSE(step->isActivated) << where << " did not end; player at " << player_->object().transform().position().x << ","
                                        << player_->object().transform().position().y << "," << player_->object().transform().position().z
                                        << " driving " << driving() << " parent " << (player_->object().transform().parent() ? player_->object().transform().parent()->object().name() : "-");
        return !step->isActivated;
    }

    // Plays every step of a started line; true when the line completed. A car taken on the way
    // is still driven afterwards (LeaveVehicle).
    bool PlayLine(QuestLine& line) {
        int completed = 0;
        line.Completed.Subscribe([&completed] { ++completed; });
        for (int guard = 0; line.isActivated && guard < 16; ++guard)
            if (!PlayCurrentStep(line)) break;
        return completed == 1;
    }

    void LeaveVehicle() {
        if (!driving()) return;
        PressInteract();
        // Out once the get-out clip has put the player back on its own feet.
        for (int i = 0; i < 30 * 6 && player_->object().transform().parent(); ++i) Steps(1);
        EXPECT_EQ(player_->object().transform().parent(), nullptr) << "the player never got out of the car";
    }

private:
    void Play(QuestPointBase& step, const std::string& where) {
        if (auto* compound = dynamic_cast<CompoundPoint*>(&step)) {
            if (!compound->MustCompletePoint.empty()) {
                for (const auto& sub : compound->MustCompletePoint)
                    if (sub && sub->isActivated) Play(*sub, where + "/" + sub->object().name());
            } else if (!compound->ExtraPoint.empty() && compound->ExtraPoint.front()) {
                Play(*compound->ExtraPoint.front(), where + "/" + compound->ExtraPoint.front()->object().name());
            }
        } else if (auto* fight = dynamic_cast<FightQuestPoint*>(&step)) {
            EXPECT_TRUE(fight->justSpawn || !fight->enemyList.empty()) << where << " spawned no enemy to fight";
            const auto enemies = fight->enemyList;
            for (const auto& ref : enemies) Kill(ref.get());
            StepSeconds(0.5);
        } else if (auto* theft = dynamic_cast<VehicleThiefPoint*>(&step)) {
            ExtraVehicleControl* vehicle = theft->vehicle.get();
            EXPECT_NE(vehicle, nullptr) << where << " made no vehicle";
            if (!vehicle || !vehicle->vehicleComponent || !vehicle->vehicleComponent->handleTrigger) return;
            oc::Transform& door = vehicle->vehicleComponent->handleTrigger->transform();
            player_->PlaceAt(door.position() + oc::Vec3(0, 0.05f, 0), door.rotation());
            Steps(3);
            EXPECT_TRUE(drive_ && drive_->canEnter) << where << ": the player cannot reach the door";
            PressInteract();
            StepSeconds(2.5);
            EXPECT_TRUE(driving()) << where << ": the player did not get in";
        } else if (dynamic_cast<ArrestQuestPoint*>(&step)) {
            Steps(2);  // it ends by itself at the end of its frame
        } else if (dynamic_cast<MoveQuestPoint*>(&step)) {
            const oc::Vec3 at = step.transform().position() + oc::Vec3(0, 0.2f, 0);
            if (driving() && drive_->vehicleControl) {
                oc::Object& car = drive_->vehicleControl->object();
                car.transform().SetPosition(at + oc::Vec3(0, 0.4f, 0));
            } else {
                player_->PlaceAt(at, oc::Quat(1, 0, 0, 0));
            }
            Steps(10);
        } else {
            ADD_FAILURE() << where << ": a step kind this player does not know";
        }
    }

    void Kill(oc::Object* enemy) {
        if (!enemy) return;
        auto* health = enemy->GetComponentInChildren<oc::HealthComponent>(true);
        ASSERT_NE(health, nullptr) << enemy->name();
        // Shot after shot from the player, as the fight would go.
        for (int shot = 0; shot < 400 && !health->isDead(); ++shot) {
            oc::DamageRecord hit;
            hit.damageValue = 50;
            hit.sender = &player_->object();
            hit.hitPosition = enemy->transform().position() + oc::Vec3(0, 1, 0);
            health->TakeDamage(hit);
            if (shot % 10 == 9) Steps(1);
        }
        EXPECT_TRUE(health->isDead()) << enemy->name() << " does not die";
        Steps(1);
    }

    void PressInteract() {
        auto* input = engine_.system<oc::InputSystem>();
        input->SetKey("e", true);
        Steps(1);
        input->SetKey("e", false);
        Steps(1);
    }

    oc::Engine& engine_;
    ExtraPlayerControl* player_ = nullptr;
    DriveVehicle* drive_ = nullptr;
};

}  // namespace questtest
