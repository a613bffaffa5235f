#pragma once
// Refills the character's throwables through a rewarded video ("video_ability") once they run
// out: a press of the throw button with none left asks for the video, and a paid video gives
// five of throwObject. With throwables left the press is the controller's throw, not ours.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace oc {
class Button;
class ThrowManager;
}  // namespace oc

class CustomThrowControl : public oc::Component {
    OC_COMPONENT(CustomThrowControl)
public:
    static constexpr int kRefillAmount = 5;
    static constexpr const char* kRefillPlacement = "video_ability";

    oc::Ref<oc::ThrowManager> throwManager;  // the same object's when not set
    oc::Ref<oc::Object> throwObject;         // the throwable template granted by the video
    oc::Ref<oc::Button> throwBtn;

    static void DeclareFields(oc::Fields<CustomThrowControl>& f);

    void OnStart() override;
    void OnDestroy() override;

    void OnThrowBtnClick();
    void SendReward(int reward);

private:
    void LogCount();
    void OnThrow(oc::Object* thrown);
};
