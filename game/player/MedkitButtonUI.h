#pragma once
// The medkit button of the on-foot controls: shown while the player carries medkits (bought in
// the shop), with their count; a press uses one, healing the living, hurt player by
// healAmount through its health. A dead or unhurt player keeps the medkit.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Label;
}  // namespace oc

class MedkitButtonUI : public oc::Component {
    OC_COMPONENT(MedkitButtonUI)
public:
    static constexpr int kMedkitItemId = 20;

    int itemId = kMedkitItemId;      // the inventory item used up
    int healAmount = 50;             // health points one medkit gives
    oc::Ref<oc::Button> button;      // shown while medkits are carried; a press uses one
    oc::Ref<oc::Label> countDisplay; // "x3"

    static void DeclareFields(oc::Fields<MedkitButtonUI>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Uses one medkit on the stage's player; false (and nothing used) without a medkit, or when
    // the player is dead or at full health.
    bool Use();

private:
    int CarriedCount() const;
    void ShowCount(int count);

    int shownCount_ = -1;
};
