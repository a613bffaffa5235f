#pragma once
// The boot scene's loading screen: it loads the menu behind itself, fills its bar, and fades
// away once the menu is up.

#include <functional>
#include <memory>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Image;
class CanvasGroup;
class AsyncSceneLoad;
}  // namespace oc

namespace Marlin {

class LoadingStartManager : public oc::Component {
    OC_COMPONENT(LoadingStartManager)
public:
    static constexpr int kMenuBuildIndex = 1;

    oc::Ref<oc::Image> loadingBar;
    oc::Ref<oc::CanvasGroup> group;
    // Seconds the bar takes to 0.9.
    float timeLoading = 5;
    // The ad manager's start-up (mediation), called by Init; set by the ad facade at boot.
    std::function<void()> initAds;

    static void DeclareFields(oc::Fields<LoadingStartManager>& f);
    static LoadingStartManager* Instance();

    void OnCreate() override;
    void OnStart() override;
    // Starts the menu load (once), the bar and the ad start-up. The consent pop-up calls it
    // again when it closes; the menu is still loaded only once.
    void Init();
    const std::shared_ptr<oc::AsyncSceneLoad>& menuLoad() const { return load_; }

private:
    oc::Routine Fade();
    std::shared_ptr<oc::AsyncSceneLoad> load_;
    bool barStarted_ = false;
};

}  // namespace Marlin
