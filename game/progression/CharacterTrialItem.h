#pragma once
// One character offered by the in-stage trial pop-up: a paid rewarded video puts the player
// into that body for the rest of the stage (the profile keeps its own choice).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
}  // namespace oc
class CharacterModelInfo;

class CharacterTrialItem : public oc::Component {
    OC_COMPONENT(CharacterTrialItem)
public:
    static constexpr const char* kVideoPlacement = "video_character_trial";

    oc::Ref<oc::Image> icon;
    oc::Ref<oc::Button> selectBtn;
    oc::Ref<CharacterModelInfo> modelInfo;  // the registry's model

    static void DeclareFields(oc::Fields<CharacterTrialItem>& f);
    void OnCreate() override;

    // Stores the model and shows its display sprite.
    void SetUp(CharacterModelInfo& model);
    // Asks for the video; when it pays, the stage resumes in the offered body.
    void Take();

private:
    void Rewarded();
};
