/*
 * Owns the whole life of one SDL window and its OpenGL 3.3 core context. Open stores each thing in
 * a member as soon as it exists, so Close, which also serves its failure paths and the destructor,
 * can release exactly what was reached.
 */
#include "apps/client/GlWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

namespace overcity::client {

GlWindow::~GlWindow() { Close(); }

bool GlWindow::DisplayAvailable() {
    // A driver named in the environment decides alone, even with no display set; an empty variable
    // counts as unset.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::string(driver) != "dummy";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

bool GlWindow::Open(const std::string& title, int width, int height, bool hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // SDL reads these attributes while it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // A hidden window does not wait for the display's refresh when it swaps.
    SDL_GL_SetSwapInterval(hidden ? 0 : 1);
    width_ = width;
    height_ = height;
    return true;
}

void GlWindow::Resized(int width, int height) {
    width_ = width;
    height_ = height;
}

void GlWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// The context goes before its window and SDL's subsystems last. Resetting each member makes a
// second call harmless.
void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

}  // namespace overcity::client
