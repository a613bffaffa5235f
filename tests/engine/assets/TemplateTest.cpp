/*
 * Writes a project, templates, data and scenes as JSON into a temporary directory, builds an
 * engine on it, and checks the loaded prototypes, their copies, the assets and the collected
 * errors. The test types list their JSON keys in DeclareFields and are registered by macro, so
 * that "type" strings in the JSON can reach them. ContentFixture writes the files before each test
 * body; a test that needs other files writes them before it builds its engine from Config(). Tests
 * on a default-built engine hand it parsed JSON directly.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/scenes/SceneManager.h"
#include "support/TempDir.h"

namespace {

using oc::test::TempDir;
using oc::test::WriteText;

class TestPaint : public oc::DataAsset {
    OC_ASSET(TestPaint)
public:
    oc::Color color;
    // Ties the "color" key to the member. The JSON gives a hex string, and "#FF0000" must come out
    // with a red channel of 1.0.
    static void DeclareFields(oc::Fields<TestPaint>& f) { f.Add("color", &TestPaint::color); }
};
OC_REGISTER_ASSET(TestPaint)

struct Tuning {
    // The default differs from the 6 in kCar, so a 6 after loading can only have come from the
    // JSON.
    int gears = 4;
    std::vector<float> ratios;
    // Tuning is neither an asset nor a component. Its own field list is what lets the nested
    // "tuning" object be read key by key.
    static void DeclareFields(oc::Fields<Tuning>& f) {
        f.Add("gears", &Tuning::gears);
        f.Add("ratios", &Tuning::ratios);
    }
};

class TestSeat : public oc::Component {
    OC_COMPONENT(TestSeat)
public:
    // Counts creation calls, and TestVehicle::OnCreate reads it through its seat reference.
    int created = 0;
    void OnCreate() override { ++created; }
};
OC_REGISTER_COMPONENT(TestSeat)

class TestVehicle : public oc::Component {
    OC_COMPONENT(TestVehicle)
public:
    // The out-of-range test relies on this default: a refused number must leave 1 here, just as it
    // must leave 2 in TestTruck::axles.
    float speed = 1;
    bool armed = false;
    std::string label;
    oc::Vec3 offset{0, 0, 0};
    // Written in JSON as a path of child names below the template root, such as "Body/Wheel".
    oc::Ref<oc::Object> wheel;
    // The JSON path names the object "Seat", while the reference ends up on the TestSeat component
    // of that object.
    oc::Ref<TestSeat> seat;
    // Its JSON value starts with "@", unlike the inner paths. A copy of the car keeps pointing at
    // the same prototype.
    oc::Ref<oc::Object> spare;  // another template
    // kCar fills this with "Body" and ".", where "." stands for the template root itself.
    std::vector<oc::Ref<oc::Object>> lights;
    // Found by asset name. Prototype and copies share the one asset, so a change made through one
    // is seen by the others.
    TestPaint* paint = nullptr;
    Tuning tuning;
    std::map<std::string, int> scores;
    bool seatReadyAtCreation = false;
    // Records whether seat was already set when this handler ran. The result is true whether or
    // not the seat's own OnCreate has run, so the check depends on fields being filled first and
    // not on the order of the handlers.
    void OnCreate() override { seatReadyAtCreation = seat && seat->created == 0 ? true : static_cast<bool>(seat); }
    static void DeclareFields(oc::Fields<TestVehicle>& f) {
        f.Add("speed", &TestVehicle::speed);
        f.Add("armed", &TestVehicle::armed);
        f.Add("label", &TestVehicle::label);
        f.Add("offset", &TestVehicle::offset);
        f.Add("wheel", &TestVehicle::wheel);
        f.Add("seat", &TestVehicle::seat);
        f.Add("spare", &TestVehicle::spare);
        f.Add("lights", &TestVehicle::lights);
        f.Add("paint", &TestVehicle::paint);
        f.Add("tuning", &TestVehicle::tuning);
        f.Add("scores", &TestVehicle::scores);
    }
};
OC_REGISTER_COMPONENT(TestVehicle)

class TestTruck : public TestVehicle {
    OC_COMPONENT(TestTruck)
public:
    int axles = 2;
    static void DeclareFields(oc::Fields<TestTruck>& f) {
        // Brings in the fields declared by TestVehicle. Without it "speed" and "offset" would not
        // be declared for a TestTruck.
        f.AddBase<TestVehicle>();
        f.Add("axles", &TestTruck::axles);
    }
};
OC_REGISTER_COMPONENT(TestTruck)

const char* kProject = R"({
  "layers": {"8": "Ground", "9": "Vehicle"},
  "tags": ["Enemy"],
  "scenes": ["Boot", "Menu"]
})";

// Tag and layer are names from kProject, so "Vehicle" has to become layer 9. The root has no name
// and takes that of the file. The component stands before the children its paths name, so those
// references can be resolved only once the children exist. Trailer nests a second template and
// gives it a position of its own.
const char* kCar = R"({
  "labels": ["Vehicle"],
  "root": {
    "tag": "Enemy", "layer": "Vehicle", "position": [1, 2, 3],
    "components": [{
      "type": "TestVehicle", "speed": 12.5, "armed": true, "label": "car", "offset": [0, 1, 0],
      "wheel": "Body/Wheel", "seat": "Seat", "spare": "@Test/Wheel",
      "lights": ["Body", "."], "paint": "Red",
      "tuning": {"gears": 6, "ratios": [3.5, 2.1]}, "scores": {"a": 1}
    }],
    "children": [
      {"name": "Body", "children": [{"name": "Wheel", "active": false}]},
      {"name": "Seat", "components": [{"type": "TestSeat"}]},
      {"name": "Trailer", "template": "Test/Wheel", "position": [0, 0, -4]}
    ]
  }
})";

// Used both as the nested Trailer and as the target of spare. The disabled component shows whether
// the flag survives nesting and copying.
const char* kWheel = R"({"root": {"components": [{"type": "TestSeat", "enabled": false}]}})";

// Five components with one fault each: an unknown type, a misspelt key, a value of the wrong kind,
// a path that leads nowhere and an asset name nobody defines. Their indexes appear in the expected
// error texts.
const char* kBroken = R"({
  "root": {
    "components": [
      {"type": "NoSuchThing"},
      {"type": "TestVehicle", "speeed": 3},
      {"type": "TestVehicle", "speed": "fast"},
      {"type": "TestVehicle", "wheel": "Nowhere/Wheel"},
      {"type": "TestVehicle", "paint": "Blue"}
    ]
  }
})";

struct ContentFixture : ::testing::Test {
    TempDir dir;
    // Runs before the test body, so a test can still overwrite or add files as long as its engine
    // is not built yet.
    void SetUp() override {
        WriteText(dir / "project.json", kProject);
        WriteText(dir / "templates/Test/Car.json", kCar);
        WriteText(dir / "templates/Test/Wheel.json", kWheel);
        WriteText(dir / "templates/Test/Broken.json", kBroken);
        WriteText(dir / "data/paints.json",
                  R"({"assets": [{"type": "TestPaint", "name": "Red", "labels": ["Paint"], "color": "#FF0000"}]})");
        // The Car entry gives a position of [5, 0, 0] over the template's [1, 2, 3]. Garage refers
        // to an object outside itself, so its path begins with the name of a scene root.
        WriteText(dir / "scenes/Boot.json",
                  R"({"objects": [{"name": "Camera", "tag": "MainCamera"},
                                  {"name": "Car", "template": "Test/Car", "position": [5, 0, 0]},
                                  {"name": "Garage", "components": [{"type": "TestVehicle", "wheel": "Car/Body/Wheel"}]}]})");
        WriteText(dir / "scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
    }
    // Points the engine at the temporary directory, whose files must be in place by the time an
    // engine is built from the result.
    oc::EngineConfig Config() {
        oc::EngineConfig c;
        c.contentDir = dir.path();
        return c;
    }
};

using TemplateTest = ContentFixture;

// Checks the prototype first and then a copy of it, because inner references must move to the copy
// while references to other templates and assets must stay as they are.
TEST_F(TemplateTest, ATemplateWithNestedChildrenAndInnerReferencesLoadsAndCopies) {
    oc::Engine engine(Config());
    oc::Assets& assets = engine.assets();
    EXPECT_EQ(engine.layers().NameToLayer("Vehicle"), 9);

    oc::Object* proto = assets.LoadTemplate("Test/Car");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->name(), "Car") << "the root is named after the file";
    EXPECT_TRUE(proto->isPrototype());
    EXPECT_FALSE(proto->activeInHierarchy());
    auto* v = proto->GetComponent<TestVehicle>();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->speed, 12.5f);
    EXPECT_EQ(v->tuning.gears, 6);
    EXPECT_EQ(v->tuning.ratios, (std::vector<float>{3.5f, 2.1f}));
    EXPECT_EQ(v->scores.at("a"), 1);
    ASSERT_NE(v->paint, nullptr);
    EXPECT_FLOAT_EQ(v->paint->color.r, 1.0f);
    EXPECT_EQ(v->wheel.get(), &proto->transform().Find("Body/Wheel")->object());
    // Loading the same name again must give the very object that spare holds, so a template has
    // one prototype per engine.
    EXPECT_EQ(v->spare.get(), assets.LoadTemplate("Test/Wheel"));
    // Index 1 is the "." entry, which resolves to the root.
    EXPECT_EQ(v->lights[1].get(), proto);
    EXPECT_TRUE(assets.errors().empty());

    oc::Object* copy = engine.world().Instantiate(*proto);
    auto* cv = copy->GetComponent<TestVehicle>();
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform().position(), oc::Vec3(1, 2, 3));
    EXPECT_EQ(cv->wheel.get(), &copy->transform().Find("Body/Wheel")->object()) << "inner references follow the copy";
    // The "active": false of the nested Wheel carries over to the copy.
    EXPECT_FALSE(cv->wheel->activeSelf());
    EXPECT_EQ(cv->seat.get(), copy->transform().Find("Seat")->object().GetComponent<TestSeat>());
    EXPECT_EQ(cv->spare.get(), v->spare.get()) << "outer references stay";
    EXPECT_EQ(cv->paint, v->paint);
    EXPECT_TRUE(cv->seatReadyAtCreation) << "fields are set before any creation handler runs";
    oc::Transform* trailer = copy->transform().Find("Trailer");
    ASSERT_NE(trailer, nullptr);
    // The disabled state comes from kWheel, two steps away: nested into the car and then copied.
    // GetComponent still finds a disabled component.
    EXPECT_FALSE(trailer->object().GetComponent<TestSeat>()->enabled());
    EXPECT_EQ(trailer->localPosition(), oc::Vec3(0, 0, -4));

    // Wheel and Broken have no labels, so Car is the single match.
    EXPECT_EQ(assets.LoadTemplatesWithLabel("Vehicle").size(), 1u);
    EXPECT_EQ(assets.LoadAssetsWithLabel("Paint").size(), 1u);
}

TEST_F(TemplateTest, LabelsAreFoundInFilesNotYetLoadedWhereverTheKeyStands) {
    // Labels are looked up without parsing files that never spell the key; a file with the
    // labels after its root, or the word only inside a value, is still read right.
    WriteText(dir / "templates/Test/Late.json", R"({"root": {"name": "Late"}, "labels": ["Vehicle"]})");
    // Here the word is the name of the root and not a key, so the file must add no label.
    WriteText(dir / "templates/Test/Named.json", R"({"root": {"name": "labels"}})");
    oc::Engine engine(Config());
    std::vector<std::string> names;
    for (oc::Object* o : engine.assets().LoadTemplatesWithLabel("Vehicle")) names.push_back(o->name());
    // The comparison is ordered: Car has to come before Late.
    EXPECT_EQ(names, (std::vector<std::string>{"Car", "Late"}));
    EXPECT_TRUE(engine.assets().LoadTemplatesWithLabel("labels").empty());
    EXPECT_FALSE(engine.assets().LoadTemplatesWithLabel("Paint").size()) << "asset labels are not template labels";
}

TEST_F(TemplateTest, ADataFileReadFromJsonIsReadAsAMountedOneIs) {
    oc::Engine engine(Config());
    // Red is already known from data/paints.json, so the second Red clashes across two sources and
    // not within this one. Blue is a sound entry between the faults and must still load.
    engine.assets().LoadDataFromJson(
        oc::Json::parse(R"({"assets": [{"type": "TestPaint", "name": "Blue", "labels": ["Paint"], "color": "#0000FF"},
                                       {"type": "TestPaint", "name": "Red"}, {"name": "Nameless"}]})"),
        "more.json");
    auto* blue = engine.assets().Find<TestPaint>("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_FLOAT_EQ(blue->color.b, 1.0f);
    // The two are Red from the mounted file and Blue from this one. The rejected Red adds nothing.
    EXPECT_EQ(engine.assets().LoadAssetsWithLabel("Paint").size(), 2u);
    EXPECT_EQ(engine.assets().errors().size(), 2u) << "a second Red and an asset without a type";
}

TEST_F(TemplateTest, DerivedComponentsReadTheirBaseFields) {
    oc::Engine engine;
    oc::Json j = oc::Json::parse(R"({"root": {"components": [{"type": "TestTruck", "speed": 3, "axles": 4}]}})");
    oc::Object* t = engine.assets().LoadTemplateFromJson("Test/Truck", j, "truck.json");
    auto* truck = t->GetComponent<TestTruck>();
    EXPECT_FLOAT_EQ(truck->speed, 3);
    EXPECT_EQ(truck->axles, 4);
    // Given a component, Instantiate returns the matching component of the copy, so no lookup is
    // needed afterwards.
    auto* copy = engine.world().Instantiate(*truck);
    EXPECT_EQ(copy->axles, 4);
    EXPECT_FLOAT_EQ(copy->speed, 3);
}

TEST_F(TemplateTest, BadContentIsAClearErrorNamingTheFileAndTheField) {
    oc::Engine engine(Config());
    oc::Object* proto = engine.assets().LoadTemplate("Test/Broken");
    ASSERT_NE(proto, nullptr) << "the rest of the file still loads";
    const auto& errors = engine.assets().errors();
    // Stops the test on any other count, because the loop below indexes five entries.
    ASSERT_EQ(errors.size(), 5u);
    const std::string file = "Broken.json";
    // The order is part of the check. The path error of components[3] comes after the asset error
    // of components[4], since paths are resolved after the fields of all components have been
    // read.
    const char* expected[] = {
        "components[0]: unknown component type \"NoSuchThing\"",
        "components[1] (TestVehicle).speeed: unknown field",
        "components[2] (TestVehicle).speed: expected a number, got a string",
        "components[4] (TestVehicle).paint: no asset named \"Blue\"",
        "components[3] (TestVehicle).wheel: no object at path \"Nowhere/Wheel\"",
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(errors[i].find(file), std::string::npos) << errors[i];
        // A substring search, so the message may carry more text around the part that matters.
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    }
    EXPECT_EQ(engine.assets().LoadTemplate("Test/Missing"), nullptr);
}

TEST_F(TemplateTest, NumbersBeyondTheirFieldsTypeAreRefusedNamingTheField) {
    // 4294967296 read into an int wrapped to 0 and 1e39 into a float became infinity, with
    // no word; the field now keeps its value and the file's error says why.
    oc::Engine engine;
    // Six components hold one number out of range each, and the seventh sits at the edge.
    // 4294967296 is 2^32, 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit
    // integer either, and -2147483649 is one below the smallest int. 3.4e38 lies just under the
    // largest float, about 3.4028e38.
    oc::Json j = oc::Json::parse(R"({"root": {"components": [
        {"type": "TestTruck", "axles": 4294967296}, {"type": "TestTruck", "axles": 18446744073709551615},
        {"type": "TestTruck", "axles": -2147483649}, {"type": "TestTruck", "speed": 1e39},
        {"type": "TestTruck", "speed": -1e39}, {"type": "TestTruck", "offset": [0, 1e39, 0]},
        {"type": "TestTruck", "axles": 2147483647, "speed": 3.4e38}]}})");
    oc::Object* t = engine.assets().LoadTemplateFromJson("Test/Truck", j, "truck.json");
    ASSERT_NE(t, nullptr);
    const auto trucks = t->GetComponents<TestTruck>();
    ASSERT_EQ(trucks.size(), 7u);
    // All three fields are checked on each component, so a refusal must neither change its own
    // field nor disturb the others. For the offset [0, 1e39, 0] the whole vector stays at its
    // default.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(trucks[i]->axles, 2) << i;
        EXPECT_FLOAT_EQ(trucks[i]->speed, 1) << i;
        EXPECT_EQ(trucks[i]->offset, oc::Vec3(0, 0, 0)) << i;
    }
    EXPECT_EQ(trucks[6]->axles, 2147483647) << "the limits themselves are values";
    EXPECT_FLOAT_EQ(trucks[6]->speed, 3.4e38f);
    const auto& errors = engine.assets().errors();
    ASSERT_EQ(errors.size(), 6u);
    // Errors follow component order: the first three concern axles, the next three the two speeds
    // and the offset.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(errors[i].find("an integer from -2147483648 to 2147483647"), std::string::npos) << errors[i];
    for (std::size_t i = 3; i < 6; ++i) EXPECT_NE(errors[i].find("beyond the range of a float"), std::string::npos) << errors[i];
}

TEST_F(TemplateTest, LayerRulesOfTheProjectLetALayerMeetOnlyTheListedLayersAndBadRulesAreNamed) {
    // Replaces the project file from SetUp, which has to happen before the engine is built.
    WriteText(dir / "project.json", R"({
  "layers": {"8": "Ground", "9": "Vehicle", "10": "Point"},
  "layerCollisions": {"Point": ["Vehicle"], "Nowhere": ["Ground"], "Ground": ["Moon"]},
  "scenes": ["Boot", "Menu"]
})");
    oc::Engine engine(Config());
    oc::Physics& physics = *engine.system<oc::Physics>();
    // False means that the two layers do collide. Point lists only Vehicle, so it meets 9 and
    // ignores 8, 0 and even its own layer 10.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(10, 9));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(10, 8));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(10, 0));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(10, 10));
    // Ground has a rule too, but it lists only the unknown "Moon", and layers 8 and 9 still meet.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 9)) << "other layers keep meeting everything";
    // Joined into one string so that the checks depend on neither the order nor the number of the
    // errors.
    std::string all;
    for (const auto& e : engine.assets().errors()) all += e + "\n";
    EXPECT_NE(all.find("layerCollisions.Nowhere"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown layer \"Moon\""), std::string::npos) << all;
}

TEST_F(TemplateTest, ASceneLoadReplacesTheSceneAndKeepsTheSurvivors) {
    oc::Engine engine(Config());
    auto& scenes = engine.scenes();
    // Build indexes follow the "scenes" list of the project: Boot is 0 and Menu is 1.
    EXPECT_EQ(scenes.NameOfBuildIndex(1), "Menu");
    ASSERT_TRUE(scenes.LoadScene(0));
    engine.Step(0.01);
    EXPECT_EQ(scenes.activeSceneName(), "Boot");
    oc::Object* car = engine.world().Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().position(), oc::Vec3(5, 0, 0));
    auto* garage = engine.world().Find("Garage")->GetComponent<TestVehicle>();
    EXPECT_EQ(garage->wheel.get(), &car->transform().Find("Body/Wheel")->object()) << "scene paths start at a root";

    oc::Object* keeper = engine.world().CreateObject("Keeper");
    engine.world().DontDestroyOnLoad(keeper);
    // References rather than raw pointers, because the car is destroyed by the scene change and a
    // reference then reads as null.
    oc::Ref<oc::Object> carRef(car), keeperRef(keeper);

    auto op = scenes.LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    float last = -1;
    int frames = 0;
    // Progress may stand still but never fall, and Boot stays the active scene until the load is
    // done. Starting last at -1 lets a first value of 0 pass, and the cap of 100 frames turns a
    // load that never ends into a failure instead of a hang.
    while (!op->isDone() && frames < 100) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        EXPECT_EQ(scenes.activeSceneName(), "Boot");
        engine.Step(0.01);
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_FALSE(carRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_NE(engine.world().Find("Title"), nullptr);
    // A scene name the project does not list is refused by the return value.
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
}

}  // namespace
