// Content played, not only read: a scene's object list built into a world of the game's own
// content (its templates, data assets and services, as a session has them) and a second of
// frames stepped, so that the components' field readers, Awake and Start and first updates
// meet hostile values. Each input gets a fresh engine; a second of frames bounds its time.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/Assets.h"
#include "engine/io/JsonShape.h"
#include "platform/services/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const oc::Json j = oc::ParseJsonWithin<oc::Json>(fuzz::Text(data, size), oc::kContentShape, nullptr);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects")) return 0;
    oc::EngineConfig config;
    config.contentDir = OVERCITY_CONTENT_DIR;
    config.stderrLevel = fuzz::ConsoleLevel();
    oc::Engine engine(config);
    engine.log().keep = 16;
    oc::Services::Install(engine, oc::Services::SettingsFromContent(engine));
    engine.assets().BuildObjects(j["objects"], "fuzz");
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 30);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::MutateJsonValue(data, size, maxSize, seed);
}
