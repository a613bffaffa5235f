// The content loaders: a template, a scene's object list, an action-map definition and a
// data file of assets, with every component and asset type of the game known. The first byte
// picks the kind, the rest is the file. Each input gets a fresh engine, so nothing one input
// builds is seen by the next.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/io/JsonShape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 4;
    const std::string text = fuzz::Text(data + 1, size - 1);
    oc::EngineConfig config;
    config.stderrLevel = fuzz::ConsoleLevel();
    oc::Engine engine(config);
    engine.log().keep = 16;
    std::string error;
    if (kind == 2) {
        auto asset = oc::InputActionAsset::FromText(text, error);
        fuzz::Require(asset != nullptr || !error.empty(), "a refused definition says why");
        return 0;
    }
    const oc::Json j = oc::ParseJsonWithin<oc::Json>(text, oc::kContentShape, &error);
    if (j.is_discarded() || !j.is_object()) return 0;
    if (kind == 3) {
        engine.assets().LoadDataFromJson(j, "fuzz");
        return 0;
    }
    if (kind == 0) {
        if (engine.assets().LoadTemplateFromJson("Fuzz/Template", j, "fuzz"))
            engine.assets().Instantiate("Fuzz/Template");
    } else if (j.contains("objects")) {
        engine.assets().BuildObjects(j["objects"], "fuzz");
    }
    // A few frames: the built objects start and run.
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    return 0;
}

// The kind byte stays; the file after it gets hostile values.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    if (size < 2 || maxSize < 2) return LLVMFuzzerMutate(data, size, maxSize);
    return 1 + fuzz::MutateJsonValue(data + 1, size - 1, maxSize - 1, seed);
}
