/*
 * Writes a small content directory to the temporary folder, starts an engine on it and checks that
 * the values in the JSON arrive on live objects. Assets come from data/world.json and the
 * component list from templates/Car.json; the template names assets such as CarPaint and CarAnim,
 * so one Instantiate call exercises both files and the links between them. No frame is stepped, so
 * what is checked is the state right after instantiation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

using namespace oc;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // file is complete before the engine reads it.
    std::ofstream(p) << text;
}

// Templates and data can set every world component and asset the game tunes.
TEST(WorldContent, TemplatesAndDataAssetsLoad) {
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("oc_world_content_" + std::to_string(::getpid()));
    // A failed ASSERT returns before the removal at the end, so a directory left under the same id
    // is cleared first.
    fs::remove_all(dir);
    Write(dir / "project.json", "{}");
    Write(dir / "data" / "world.json", R"({"assets": [
        {"type": "Texture", "name": "Camo", "file": "textures/camo.png", "width": 64, "height": 64},
        {"type": "Sprite", "name": "CamoIcon", "texture": "Camo", "rect": [0, 0, 32, 32]},
        {"type": "Material", "name": "CarPaint", "colors": {"_BaseColor": "#FF0000"}, "textures": {"_BaseMap": "Camo"}},
        {"type": "AudioClip", "name": "Horn", "length": 1.5},
        {"type": "Avatar", "name": "HumanRig", "bones": {"Head": "Body/Head"}},
        {"type": "AnimatorController", "name": "CarAnim",
         "parameters": [{"name": "Open", "type": 2}],
         "layers": [{"name": "Base Layer", "states": [
            {"name": "Idle", "length": 2, "loop": true, "events": [{"name": "Tick", "time": 0.5, "string": "x"}]}]}]}
    ]})");
    Write(dir / "templates" / "Car.json", R"({"root": {"components": [
        {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "isTrigger": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1, "isTrigger": true},
        {"type": "Rigidbody", "mass": 1200, "isKinematic": true, "useGravity": false},
        {"type": "Renderer", "shape": 0, "size": [2, 1, 4], "materials": ["CarPaint"]},
        {"type": "Camera", "fieldOfView": 50, "farClipPlane": 300},
        {"type": "Animator", "controller": "CarAnim", "avatar": "HumanRig"},
        {"type": "AudioSource", "clip": "Horn", "volume": 0.5, "loop": true},
        {"type": "ParticleSystem", "duration": 2, "playOnAwake": false},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 1, 0]], "startWidth": 0.2},
        {"type": "NavMeshObstacle", "size": [2, 2, 4]}
    ]}})");
    Engine engine{EngineConfig{1, {}, dir}};
    Object* car = engine.assets().Instantiate("Car");
    // Fatal, because the checks below dereference car.
    ASSERT_NE(car, nullptr);
    // Each load error becomes its own failure, and the test goes on to the field checks.
    for (const auto& e : engine.assets().errors()) ADD_FAILURE() << e;
    EXPECT_EQ(car->GetComponent<BoxCollider>()->size, Vec3(2, 1, 4));
    EXPECT_TRUE(car->GetComponent<CapsuleCollider>()->isTrigger);
    EXPECT_EQ(car->GetComponent<Rigidbody>()->mass(), 1200);
    // The template lists both colliders before the Rigidbody, so the link must hold even though
    // the body comes later in the list.
    EXPECT_EQ(car->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
    Material* paint = car->GetComponent<Renderer>()->sharedMaterial();
    ASSERT_NE(paint, nullptr);
    // "#FF0000" gives no alpha, and the colour is expected to be opaque.
    EXPECT_EQ(paint->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(paint->mainTexture(), engine.assets().Find<Texture>("Camo"));
    // The width of 64 comes from the JSON, since the test writes no camo.png; it is the texture's
    // width, not the 32 of the sprite's rect.
    EXPECT_EQ(engine.assets().Find<Sprite>("CamoIcon")->texture->width, 64);
    EXPECT_EQ(car->GetComponent<Camera>()->farClipPlane, 300);
    // Idle is the only state in the layer, and it is current without any step.
    EXPECT_EQ(car->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).length, 2);
    EXPECT_EQ(car->GetComponent<Animator>()->avatar->bones.at("Head"), "Body/Head");
    EXPECT_EQ(car->GetComponent<AudioSource>()->clip->length, 1.5f);
    EXPECT_FALSE(car->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(car->GetComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_EQ(car->GetComponent<NavMeshObstacle>()->size.z, 4);
    fs::remove_all(dir);
}

}  // namespace
