/*
 * Shows a progress bar while the menu scene loads. Init starts the load and a timed fill to 0.9
 * that does not follow real progress; when the fill ends, Fade waits for the load, completes the
 * bar, fades the group out and destroys the object.
 */
#include "game/core/LoadingStartManager.h"

#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(Marlin::LoadingStartManager)

namespace Marlin {

void LoadingStartManager::DeclareFields(oc::Fields<LoadingStartManager>& f) {
    f.Add("loadingBar", &LoadingStartManager::loadingBar);
    f.Add("group", &LoadingStartManager::group);
    f.Add("timeLoading", &LoadingStartManager::timeLoading);
}

LoadingStartManager* LoadingStartManager::Instance() {
    // Null until OnCreate has filled the slot; nothing is created here.
    return static_cast<LoadingStartManager*>(oc::Engine::Current().singletonSlot<LoadingStartManager>().instance.get());
}

void LoadingStartManager::OnCreate() { engine().singletonSlot<LoadingStartManager>().instance = this; }

void LoadingStartManager::OnStart() {
    // Keeps this object alive across the scene change, so Fade can still finish once the menu is
    // loaded.
    engine().world().DontDestroyOnLoad(&object());
    Init();
}

void LoadingStartManager::Init() {
    // load_ and barStarted_ let Init run again without a second load or fill, while initAds, if
    // set, is called on every run.
    if (!load_) load_ = engine().scenes().LoadSceneAsync(kMenuBuildIndex);
    if (!barStarted_ && loadingBar) {
        barStarted_ = true;
        oc::Tweens::Fill(*loadingBar, 0.9f, timeLoading)
            .SetEase(oc::Ease::OutQuint)
            .OnComplete([self = oc::Ref<LoadingStartManager>(this)] {
                if (self) self->StartRoutine(self->Fade());
            });
    }
    if (initAds) initAds();
}

oc::Routine LoadingStartManager::Fade() {
    const std::shared_ptr<oc::AsyncSceneLoad> load = load_;
    // A named wait: g++ 12 destroys a co_await temporary twice, releasing its captures twice.
    const oc::WaitUntil loaded([load] { return !load || load->isDone(); });
    co_await loaded;
    // Not awaited: this 0.1 s fill runs alongside the 0.2 s fade below.
    if (loadingBar) oc::Tweens::Fill(*loadingBar, 1.0f, 0.1);
    if (group) {
        oc::Tweens::Fade(*group, 0.0f, 0.2).OnComplete([self = oc::Ref<LoadingStartManager>(this)] {
            if (self) self->engine().world().Destroy(&self->object());
        });
    } else {
        engine().world().Destroy(&object());
    }
}

}  // namespace Marlin
