/*
 * Gives each test an isolated engine and save directory and drives both by hand. The constructor
 * creates the directory, builds the engine on it, fixes the date and registers a stage scene;
 * loading that scene fills stageManager and player, which are null until then. Time moves only
 * when a test calls Step() or a helper that uses it, in frames of 1/60 s. Tests can reach the
 * profile through its manager, or work on the raw file with WriteSave() and ReadSave().
 */
#pragma once
// A fresh engine per test with the game's content mounted, a data directory of its own and
// "today" fixed, plus a stand-in player and a stage scene to enter and leave.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/player/PlayerParts.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "support/ContentConfig.h"

// The player as the profile sees it: health and an inventory list.
class FakeStagePlayer : public oc::Component, public IStagePlayer {
    OC_COMPONENT(FakeStagePlayer)
public:
    float health = 100;
    float maxHealth = 100;
    std::vector<ItemData> items;
    // Counts the calls, so a test can tell an inventory that was cleared from one that was empty
    // anyway.
    int clears = 0;

    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return maxHealth; }
    // Limited at the top only: 95 plus 10 gives 100, while a negative amount is simply subtracted.
    void AddHealth(float amount) override { health = std::min(maxHealth, health + amount); }
    // Appends to the caller's list, so entries already in it stay.
    void GetInventoryItems(std::vector<ItemData>& out) const override { out.insert(out.end(), items.begin(), items.end()); }
    void ClearInventory() override {
        items.clear();
        ++clears;
    }
    // Adds a new entry on each call and does not merge counts: adding the same id twice gives two
    // entries.
    void AddInventoryItem(int id, int count) override { items.push_back({id, count}); }

    bool immortal = false;
    bool animationLocked = false;
    int modelSwitches = 0;
    void SetImmortal(bool on) override { immortal = on; }
    void PlaceAt(const oc::Vec3& position, const oc::Quat& rotation) override {
        transform().SetPositionAndRotation(position, rotation);
    }
    bool IsMovementLockedByAnimation() const override { return animationLocked; }
    void SwitchToCurrentModel() override { ++modelSwitches; }
    oc::Object& PlayerObject() const override { return object(); }
    oc::Inventory* Items() const override { return nullptr; }
    oc::ShooterComponent* Shooter() const override { return nullptr; }
    const PlayerParts& Parts() const override {
        // Static because the function returns a reference, which has to outlive the call.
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

class ProfileTest : public ::testing::Test {
protected:
    static constexpr const char* kStage = "TestStage";

    // Members are built in declaration order, so dataDir_ must stay declared before engine_, whose
    // configuration is made from it.
    ProfileTest() : dataDir_(MakeDataDir()), engine_(Config(dataDir_)) {
        engine_.time().wallClock().SetToday(today);
        // The callback runs whenever the stage is loaded, so both pointers refer to the objects of
        // the latest load.
        engine_.scenes().Register(kStage, -1, [this](oc::World& w) {
            oc::Object* stage = w.CreateObject("Stage");
            stageManager = stage->AddComponent<ExtraStageManager>();
            oc::Object* p = w.CreateObject("Player");
            player = p->AddComponent<FakeStagePlayer>();
            stageManager->player = player;
        });
    }
    ~ProfileTest() override {
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    static oc::EngineConfig Config(const std::filesystem::path& dir) { return oc::test::ContentConfig(dir); }
    // Static because it runs before the members exist. Suite name, test name and process id keep
    // parallel runs apart, and other characters become underscores, so "Name/0" turns into
    // "Name_0". Anything left in that directory is removed first.
    static std::filesystem::path MakeDataDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        auto dir = std::filesystem::temp_directory_path() / ("overcity_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path SavePath() const { return dataDir_ / "Save" / "save"; }
    void WriteSave(const std::string& text) const {
        std::filesystem::create_directories(SavePath().parent_path());
        ASSERT_TRUE(oc::WriteFileAtomically(SavePath(), text));
    }
    // A missing file reads as an empty string, the same as an empty one.
    std::string ReadSave() const { return oc::ReadWholeFile(SavePath()).value_or(""); }

    ExtraDataManager& Profile() { return *ExtraDataManager::Instance(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Step(1.0 / 60);
    }
    // Loads the stage; by default also runs its start (profile reload and player set-up).
    void EnterStage(int frames = 3) {
        engine_.scenes().LoadScene(kStage);
        Step(frames);
    }
    void EnterMenu() {
        engine_.scenes().LoadScene("MainMenu");
        Step();
    }

    // The golden save test stores this same day under GemDate, so a change here concerns that test
    // too.
    const oc::CivilDate today{2026, 12, 23};
    std::filesystem::path dataDir_;
    oc::Engine engine_;
    ExtraStageManager* stageManager = nullptr;
    FakeStagePlayer* player = nullptr;
};
