#pragma once
// The one-line message pop-up ("No Video!", "No Internet!", a save that cannot be written),
// shown by the ads and by the profile, so it sits in core. Created on first use from its
// template and kept for the run.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Singletons.h"

namespace oc {
class Button;
class Label;
}  // namespace oc

namespace Marlin {

class PopupDialogCanvas : public oc::Singleton<PopupDialogCanvas> {
    OC_COMPONENT(PopupDialogCanvas)
public:
    static constexpr const char* kScreenName = "Message";
    static constexpr oc::SingletonAttribute kSingleton{"Prefab/Popups/PopupDialogCanvas", true};

    bool isShow = false;
    oc::Ref<oc::Label> text;
    oc::Ref<oc::Button> btnClose;

    static void DeclareFields(oc::Fields<PopupDialogCanvas>& f);

    void OnAwake() override;
    // Hides unless shown; the close button hides.
    void Init() override;

    void Show(const std::string& txt);
    void Hide();
};

}  // namespace Marlin
