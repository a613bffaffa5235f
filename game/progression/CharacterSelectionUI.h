#pragma once
// The menu's character screen: every character of the registry as a slot; the previewed one
// stands in the lobby, and the buttons unlock it with gems or step by step with rewarded
// videos, or make it the profile's character. Built at its first frame, which closes it.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class Button;
class Label;
class TweenAnimation;
}  // namespace oc
class CharacterModelInfo;
class CharacterSlotUI;

class CharacterSelectionUI : public oc::Component {
    OC_COMPONENT(CharacterSelectionUI)
public:
    static constexpr const char* kVideoPlacement = "video_unlock_character";

    oc::Ref<CharacterSlotUI> slotTemplate;  // copied once per character
    oc::Ref<oc::Object> container;          // parent of the copies
    oc::Ref<oc::Button> unlockBtn, unlockVideoBtn, openBtn, closeBtn, selectBtn;
    oc::Ref<oc::Label> videoAmountDisplay, priceDisplay;
    oc::Ref<oc::Object> selectedIndicator;
    oc::Ref<oc::TweenAnimation> anim;  // forward opens the screen
    int currentIndex = 0;              // the previewed slot; -1 before any preview
    std::vector<oc::Ref<CharacterSlotUI>> slotList;
    // Where the copies go: a grid of slotColumns, the first at slotOrigin (anchored
    // position), the others slotSpacing apart (x right, y down).
    int slotColumns = 4;
    oc::Vec2 slotOrigin{0, 0};
    oc::Vec2 slotSpacing{0, 0};

    static void DeclareFields(oc::Fields<CharacterSelectionUI>& f);

    void OnStart() override;

    // Opens the screen on the slot of that model (nothing is previewed for an unknown ID).
    void Open(const std::string& modelID);
    void Close();
    // Previews slot i: the lobby shows it and the buttons follow its state.
    void PreviewSlot(int index);
    // Buys the previewed character when the gems cover its price.
    void UnlockWithGems();
    // Asks for a rewarded video; a paid one adds one step to the previewed character.
    void UnlockWithVideo();
    // Makes the previewed character the profile's.
    void Select();

    CharacterModelInfo* previewedModel() const;

private:
    void OpenCurrent();
    void Rewarded(int slotIndex, const std::string& id);
    void Wire(oc::Button* button, void (CharacterSelectionUI::*action)());
};
