#pragma once
// The SDL window with an OpenGL 3.3 core context. Works under a real display, under Xvfb, and
// with SDL_VIDEODRIVER=offscreen (no X server at all) for screenshots and tests.

#include <string>

struct SDL_Window;

namespace overcity::client {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with the reason in error() when no window or context can be made.
    bool Open(const std::string& title, int width, int height, bool hidden);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    void Resized(int width, int height);
    void Present();
    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }

    // Whether a window can be opened here at all: a display, or an explicit video driver.
    static bool DisplayAvailable();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace overcity::client
