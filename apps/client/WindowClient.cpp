/*
 * Runs a whole window session: opens the window, renderer and ImGui, boots the engine, then loops
 * until the window closes or a screenshot is due. A loop pass feeds events into the input system,
 * steps the engine, and paints the world with the UI over it. A screenshot path makes the session
 * repeatable, with a fixed time step, no sound and an autopilot or hook in the player's place. The
 * engine lives in an inner scope, so it is gone before ImGui and the window are taken down.
 */
#include "apps/client/WindowClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "apps/client/GlWindow.h"
#include "apps/client/PrimitiveRenderer.h"
#include "apps/client/SdlInputMap.h"
#include "apps/client/StageWaitClock.h"
#include "apps/client/ToneAudio.h"
#include "apps/client/UiPainter.h"
#include "apps/client/WorldPainter.h"
#include "apps/runner/Autopilot.h"
#include "apps/runner/StallWatch.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"

namespace overcity::client {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Debian's fonts-material-design-icons-iconfont: the icons the content's sprites name by code point.
constexpr const char* kIconFont = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

}  // namespace

int RunWindow(const RunnerOptions& options, const SessionHooks& hooks) {
    const bool screenshot = !options.screenshot.empty();
    const int width = 1280, height = 720;
    GlWindow window;
    if (!window.Open("Overcity", width, height, screenshot)) {
        std::fprintf(stderr, "overcity: %s\n", window.error().c_str());
        return 2;
    }
    PrimitiveRenderer gl;
    if (!gl.Init()) {
        std::fprintf(stderr, "overcity: %s\n", gl.error().c_str());
        return 2;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Stops ImGui from writing its settings file into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    UiPainter painter;
    // Fonts have to be added before the first ImGui frame, here and in LoadIcons below.
    painter.Init(kFont);

    std::string error;
    if (!PrepareDataDir(options.dataDir, error)) {
        std::fprintf(stderr, "overcity: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    {
        oc::Engine engine(SessionConfig(options));
        auto* input = engine.system<oc::InputSystem>();
        input->SetScreenSize(width, height);
        // A failed boot does not return at once: running starts false, the loop is skipped and the
        // shutdown below still happens, with status 2.
        const bool booted = BootSession(engine, options, hooks, &error);
        if (!booted) {
            std::fprintf(stderr, "overcity: %s\n", error.c_str());
            status = 2;
        }
        // The icons can be loaded only after the boot, since the painter asks the engine's assets
        // which glyphs they name. A missing icon font is reported but does not stop the session.
        if (booted && !painter.LoadIcons(kIconFont, engine))
            std::fprintf(stderr, "overcity: no icon font at %s (scripts/bootstrap installs it); buttons show no icons\n", kIconFont);

        SdlInputMap map;
        ToneAudio tones;
        if (!screenshot) tones.Init();
        Autopilot autopilot(options.autopilot);
        int w = width, h = height;
        bool running = booted, focused = true;
        auto last = std::chrono::steady_clock::now();
        StageWaitClock waitClock;
        const double fixedDt = 1.0 / options.fps;
        const long long frameCap = StallWatch::FrameCap(options.seconds, options.fps);
        long long frames = 0;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                // ImGui sees the event first but does not consume it; the input map gets it as
                // well.
                ImGui_ImplSDL2_ProcessEvent(&e);
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        w = e.window.data1;
                        h = e.window.data2;
                        input->SetScreenSize(w, h);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
                        // The focused flag lets the engine hear about a pause or a resume once per
                        // change, even if the event repeats.
                        focused = false;
                        engine.SetApplicationPaused(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
                        focused = true;
                        engine.SetApplicationPaused(false);
                    }
                }
                map.Feed(e, *input, h);
            }
            // Runs after all waiting events and before the step, so the step sees the keys as they
            // now stand.
            map.Update(*input);
            // A screenshot session plays itself; a person plays the window.
            if (hooks.beforeFrame) hooks.beforeFrame(engine);
            else if (screenshot) autopilot.BeforeFrame(engine);
            const auto now = std::chrono::steady_clock::now();
            // A live frame advances by at most 0.1 s, so a 2 s load does not become one huge step.
            // A screenshot session ignores the clock: at 60 fps it steps 1/60 s however long the
            // drawing takes.
            const double dt = screenshot ? fixedDt : std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            last = now;
            const std::string sceneBefore = engine.scenes().activeSceneName();
            engine.Step(dt);
            // A different active scene name is what counts as a scene change. now was read before
            // the step, so the wait clock includes the loading done inside it.
            waitClock.AfterStep(engine, engine.scenes().activeSceneName() != sceneBefore, now);
            tones.Update(engine);
            // A screenshot session under a pause nobody answers would never get there.
            const bool capped = screenshot && ++frames >= frameCap;
            // frames is counted in screenshot sessions alone, because the test above stops at
            // screenshot for a live window.
            if (capped)
                std::fprintf(stderr, "overcity: stalled: the frame cap (%lld frames) was reached at game time %.1f s (%s)\n",
                             frames, engine.time().time(), StallWatch::WhatIsOpen(engine).c_str());
            // The small tolerance absorbs rounding in the summed frame times, which could
            // otherwise cost one more frame.
            const bool finalFrame = screenshot && (engine.time().time() >= options.seconds - 1e-9 || capped ||
                                                   (hooks.finished && hooks.finished(engine)));

            // On a high-density display the drawable can have more pixels than the window has
            // units, and the painting below needs pixels.
            SDL_GL_GetDrawableSize(window.sdl(), &w, &h);
            // The world comes first; the UI goes into ImGui's background list and is rendered over
            // it.
            PaintWorld(engine, gl, w, h);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            painter.Paint(engine, *ImGui::GetBackgroundDrawList(), static_cast<float>(h));
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            // The picture is taken once both world and UI are drawn, and before Present hands the
            // frame over.
            if (finalFrame) {
                if (!WriteScreenshot(options.screenshot.string(), w, h)) {
                    std::fprintf(stderr, "overcity: cannot write %s\n", options.screenshot.string().c_str());
                    status = 2;
                } else {
                    std::printf("overcity: screenshot of \"%s\" after %.1f game seconds in %s\n",
                                engine.scenes().activeSceneName().c_str(), engine.time().time(),
                                options.screenshot.string().c_str());
                }
                // Reaching the cap takes precedence over the write status set above.
                if (capped) status = 3;
                running = false;
            }
            window.Present();
        }
    }
    // Backends close before the context they use, while the window and its GL context still exist.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return status;
}

}  // namespace overcity::client
