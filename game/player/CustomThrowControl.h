#pragma once
// The throw button: a press with throwables left is the controller's throw (the throw manager
// throws one), a press with none left asks for a rewarded video ("video_ability"), and a paid
// video gives five of throwObject. The button is the HUD's when not set, and its "Count" label
// shows how many are left.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace oc {
class Button;
class Label;
class ThrowManager;
}  // namespace oc

class CustomThrowControl : public oc::Component {
    OC_COMPONENT(CustomThrowControl)
public:
    static constexpr int kRefillAmount = 5;
    static constexpr const char* kRefillPlacement = "video_ability";

    oc::Ref<oc::ThrowManager> throwManager;  // the same object's when not set
    oc::Ref<oc::Object> throwObject;         // the throwable template granted by the video
    oc::Ref<oc::Button> throwBtn;            // the HUD's throw button when not set
    oc::Ref<oc::Label> countLabel;           // the button's "Count" child when not set

    static void DeclareFields(oc::Fields<CustomThrowControl>& f);

    void OnStart() override;
    void OnDestroy() override;

    void OnThrowBtnClick();
    void SendReward(int reward);

private:
    void LogCount();
    void OnThrow(oc::Object* thrown);
};
