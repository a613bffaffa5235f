// overcity: for now a headless demo that loads the first scene of the content folder, runs a
// few hundred frames and prints one summary line.

#include <cstdio>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"

int main(int argc, char** argv) {
    oc::EngineConfig config;
    config.contentDir = OVERCITY_CONTENT_DIR;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--content") config.contentDir = argv[i + 1];
    oc::Engine engine(config);
    if (!engine.assets().errors().empty()) {
        std::fprintf(stderr, "overcity: the content in %s has errors (see above)\n", config.contentDir.c_str());
        return 2;
    }
    if (!engine.scenes().LoadScene(0)) return 2;
    const int frames = 300;
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    std::printf("overcity: scene \"%s\", %zu objects, %d frames, %.2f s of game time (headless demo)\n",
                engine.scenes().activeSceneName().c_str(), engine.world().objectCount(), frames, engine.time().time());
    return 0;
}
