#pragma once
// The first city with its player, its abilities and its traversal, after the body was put
// on. Rewarded videos are caught instead of played: the test answers them. Targets are
// solid boxes with health, put where the test wants them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ActivatibleButton.h"
#include "game/core/UIControl.h"
#include "game/player/CrossHair.h"
#include "game/player/AbilityButtonUI.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/ExtraPlayerTraversal.h"
#include "platform/character/CharacterController.h"
#include "platform/character/HealthComponent.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

class TraversalFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    struct Video {
        std::string placement;
        std::function<void(int)> onRewarded;
    };

    oc::test::TempDir dir;
    oc::Engine engine{oc::test::ContentConfig(dir / "data")};
    ExtraPlayerControl* player = nullptr;
    ExtraCharacterSkill* skill = nullptr;
    ExtraPlayerTraversal* traversal = nullptr;
    std::vector<Video> videos;

    // The stage the traversal and ability rules are played on: the City's own camera, spawn
    // point, stage manager, player and HUD, on a flat yard with nothing else (no traffic, no
    // arrival, no events). The City itself is for the tests of how the features meet it.
    static void BuildYard(oc::Engine& engine) {
        std::ifstream file(std::filesystem::path(OVERCITY_CONTENT_DIR) / "scenes" / "City.json");
        const oc::Json city = oc::Json::parse(file);
        oc::Json nodes = oc::Json::array();
        for (const oc::Json& node : city["objects"]) {
            const std::string name = node.value("name", "");
            if (name == "Main Camera" || name == "SpawnPoint" || name == "Player" || name == "HUD") nodes.push_back(node);
            if (name == "Stage")
                nodes.push_back({{"name", "Stage"},
                                 {"components",
                                  {{{"type", "ExtraStageManager"}, {"spawnPoint", "SpawnPoint"}, {"simpleCam", "Main Camera"}}}}});
        }
        nodes.push_back({{"name", "Yard"},
                         {"layer", "Ground"},
                         {"position", {0, -0.5, 0}},
                         {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}});
        engine.assets().BuildObjects(nodes, "Yard");
    }

    // tutorialShown: whether the opening flight already ran on this device. scene: "Yard"
    // (above) or a scene of the game's own.
    void Load(bool tutorialShown, const char* scene = "Yard") {
        if (tutorialShown) engine.prefs().SetInt("TutorialShown", 1);
        engine.scenes().Register("Yard", -1, [this](oc::World&) { BuildYard(engine); });
        engine.scenes().LoadScene(scene);
        Steps(20);
        player = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
        ASSERT_NE(player, nullptr);
        skill = player->abilityManager.get();
        traversal = player->traversal.get();
        ASSERT_NE(skill, nullptr);
        ASSERT_NE(traversal, nullptr);
        auto catchVideo = [this](std::function<void(int)> cb, const std::string& placement) {
            videos.push_back({placement, std::move(cb)});
        };
        skill->requestVideo = catchVideo;
        traversal->requestVideo = catchVideo;
    }
    void Steps(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(seconds);
    }
    UIControl& hud() { return *ExtraStageManager::Instance()->UIControl; }
    oc::Camera& camera() { return *player->mainCam; }
    oc::Rigidbody& body() { return *player->rbody; }
    oc::CharacterController& controller() { return *player->characterController; }
    oc::Animator& animator() { return *player->GetComponent<oc::Animator>(); }

    // What a button shows: its number, or "video" for the video icon.
    static std::string Shows(const AbilityButtonUI& b) {
        if (b.adsIcon && b.adsIcon->object().activeSelf()) return "video";
        return b.useCount && b.useCount->object().activeSelf() ? b.useCount->text() : "";
    }
    AbilityButtonUI& AbilityButton(int n) {
        oc::Ref<oc::Object>* b[] = {&hud().ability1Button, &hud().ability2Button, &hud().ability3Button,
                                    &hud().ability4Button};
        return *(*b[n - 1])->GetComponent<AbilityButtonUI>();
    }
    AbilityButtonUI& HookButton() { return *hud().hookBtn->GetComponent<AbilityButtonUI>(); }

    // A solid box with health, on a layer the hook and the abilities hit.
    oc::HealthComponent& Target(const oc::Vec3& at, const char* layer = "Enemy", oc::Vec3 size = {2, 2, 2}) {
        oc::Object* o = engine.world().CreateObject("Target");
        o->SetLayer(engine.layers().NameToLayer(layer));
        o->transform().SetPosition(at);
        o->AddComponent<oc::BoxCollider>()->size = size;
        auto* h = o->AddComponent<oc::HealthComponent>();
        h->maxHealth = h->currentHealth = 100000;
        h->defence = 10;
        return *h;
    }
    // A point straight ahead of the camera through the screen centre.
    oc::Vec3 AheadOfCamera(float metres) {
        const oc::Vec2 c = ExtraCharacterSkill::CrossHairScreenPoint(player->crosshair.get());
        return camera().ScreenPointToRay(oc::Vec3(c, 0)).GetPoint(metres);
    }
    // Puts the player at height metres over the street the stage starts on, at rest.
    void Hover(float height) {
        player->PlaceAt(oc::Vec3(0, height, 0), oc::Quat(1, 0, 0, 0));
        Steps(1);
    }
};
