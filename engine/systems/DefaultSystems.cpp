/*
 * Lists the factories that add the standard systems to an engine and hands that list to Engine
 * while the program's static objects are initialised. A factory runs only when it is called with
 * an engine, so building the list creates no system.
 */
#include "engine/systems/DefaultSystems.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UISystem.h"

namespace oc {

std::vector<SystemFactory> DefaultSystems() {
    return {
        // Input first: its frame-begin hook feeds the UI's pointer clicks.
        [](Engine& e) { e.AddSystem<InputSystem>(e); },
        [](Engine& e) { e.AddSystem<Physics>(e); },
        [](Engine& e) { e.AddSystem<UISystem>(e); },
        [](Engine& e) { e.AddSystem<TweenRunner>(e); },
        [](Engine& e) { e.AddSystem<AnimationSystem>(e); },
        [](Engine& e) { e.AddSystem<Navigation>(e); },
        [](Engine& e) { e.AddSystem<RenderSystem>(); },
        [](Engine& e) { e.AddSystem<AudioSystem>(); },
    };
}

namespace {
// The comma expression makes the call and then yields true, which lets a namespace-scope constant
// run it.
const bool kInstalled = (Engine::SetDefaultSystems(DefaultSystems()), true);
}  // namespace

}  // namespace oc
