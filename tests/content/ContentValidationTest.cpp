// Mounts content/ and loads every template and data asset: any error of the asset registry
// (a missing file or reference, an unknown component or field, a bad value) fails the test.

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

namespace {

TEST(Content, EveryTemplateAndDataAssetLoadsWithoutErrors) {
    oc::EngineConfig c;
    c.contentDir = OVERCITY_CONTENT_DIR;
    c.stderrLevel = oc::LogLevel::Error;
    oc::Engine engine(c);
    oc::Assets& assets = engine.assets();
    const auto addresses = assets.TemplateAddresses();
    EXPECT_FALSE(addresses.empty());
    for (const auto& address : addresses) EXPECT_NE(assets.LoadTemplate(address), nullptr) << address;
    for (const auto& scene : assets.buildScenes()) EXPECT_TRUE(assets.HasSceneFile(scene)) << scene;
    for (const auto& e : assets.errors()) ADD_FAILURE() << e;
}

}  // namespace
