/*
 * Gives player tests a running engine and lets them build only the scene parts they need. The
 * engine starts with the fixture, while the stage, its player and the canvas are made on request
 * in the engine's world. Time moves only when a test calls for steps, so input set between two
 * steps is seen by the next one.
 */
#pragma once
// An engine with the game's content and a 1920 × 1080 screen, a stage with a stand-in
// player whose weapon inventory the test drives, and helpers for the HUD's widgets.

#include <gtest/gtest.h>

#include "game/player/PlayerParts.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/player/IWeaponInventory.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

// Fills the player's place on the stage without a real character. Only the two events, the slot
// count and the placing do anything; the other overrides return fixed answers or ignore the call.
class StandInPlayer : public oc::Component, public IStagePlayer, public IWeaponInventory {
public:
    // The getters return references to these same objects, so an event a test raises here reaches
    // whoever subscribed through the interface.
    oc::Event<int> finishEquip, unequip;
    int weaponSlots = 1;

    oc::Event<int>& FinishEquipEvent() override { return finishEquip; }
    oc::Event<int>& UnequipEvent() override { return unequip; }
    int ValidWeaponSlotCount() const override { return weaponSlots; }

    float CurrentHealth() const override { return 100; }
    float MaxHealth() const override { return 100; }
    void AddHealth(float) override {}
    // Leaves the caller's list as it came; it is not cleared.
    void GetInventoryItems(std::vector<ItemData>&) const override {}
    void ClearInventory() override {}
    void AddInventoryItem(int, int) override {}
    void SetImmortal(bool) override {}
    void PlaceAt(const oc::Vec3& p, const oc::Quat& r) override { transform().SetPositionAndRotation(p, r); }
    bool IsMovementLockedByAnimation() const override { return false; }
    void SwitchToCurrentModel() override {}
    oc::Object& PlayerObject() const override { return object(); }
    // Code run against this player has to cope with a null inventory and a null shooter.
    oc::Inventory* Items() const override { return nullptr; }
    oc::ShooterComponent* Shooter() const override { return nullptr; }
    const PlayerParts& Parts() const override {
        // Static because a reference is returned, which must stay valid after the call.
        static const PlayerParts none;
        return none;
    }
    void SwitchModel(const CharacterModelInfo&) override {}
    void SwitchNextWeapon() override {}
    void SwitchViableWeapon() override {}
    void UnlockAllAbilities() override {}
    void StartGlide() override {}
    void SetWeaponSelectionOpener(std::function<void()>) override {}
};

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    PlayerFixture() : engine_(Config(dir_)) { input().SetScreenSize(1920, 1080); }

    static oc::EngineConfig Config(const oc::test::TempDir& dir) { return oc::test::ContentConfig(dir.path()); }

    oc::InputSystem& input() { return *engine_.system<oc::InputSystem>(); }
    oc::World& world() { return engine_.world(); }
    void Step(int frames = 1, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine_.Step(seconds);
    }

    // A stage manager whose player stands at the origin.
    StandInPlayer& MakeStage() {
        // Every call makes a new stage and player, and the two pointers then name the latest pair.
        // They are null until the first call.
        stage_ = world().CreateObject("Stage")->AddComponent<ExtraStageManager>();
        player_ = world().CreateObject("Player")->AddComponent<StandInPlayer>();
        stage_->player = player_;
        return *player_;
    }
    // A screen canvas to put HUD widgets under.
    oc::Object& Canvas() {
        // Made once and then reused, so all widgets of a test share one canvas.
        if (!canvas_) {
            canvas_ = world().CreateObject("HUD");
            canvas_->AddComponent<oc::Canvas>();
            canvas_->AddComponent<oc::CanvasScaler>();
        }
        return *canvas_;
    }
    static oc::Vec2 CentreOf(const oc::Object& widget) {
        oc::Vec3 c[4];
        oc::RectTransform::Of(widget)->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        return oc::Vec2((c[0] + c[2]) * 0.5f);
    }

    // Must stay declared before the engine: it is then built first, for the configuration to use
    // its path, and removed only after the engine is gone.
    oc::test::TempDir dir_;
    oc::Engine engine_;
    ExtraStageManager* stage_ = nullptr;
    StandInPlayer* player_ = nullptr;
    oc::Object* canvas_ = nullptr;
};
