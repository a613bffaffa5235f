#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    oc::Engine engine;
    engine.Run(5.0, 1.0 / 60.0);
    std::printf("overcity: %lld frames, %.2f s of game time\n", static_cast<long long>(engine.time().frameCount()),
                engine.time().time());
    return 0;
}
