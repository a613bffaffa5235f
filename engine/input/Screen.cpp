/*
 * Reads the size from the current engine's InputSystem, or gives 1920 by 1080 if it has none.
 */
#include "engine/input/Screen.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace oc {

int Screen::width() {
    const InputSystem* i = Engine::Current().system<InputSystem>();
    return i ? i->screenWidth() : 1920;
}

int Screen::height() {
    const InputSystem* i = Engine::Current().system<InputSystem>();
    return i ? i->screenHeight() : 1080;
}

}  // namespace oc
