#pragma once
// The HUD's ammunition offer, shown when the current weapon is dry with nothing in reserve:
// three clips for three times the base price, or, when the money does not reach it, ten clips
// for a video. Play goes on while it shows. Only the ammunition of the price table is offered.

#include <map>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"

namespace oc {
class AudioClip;
class Image;
class Inventory;
class ItemDatabase;
class Label;
class ShooterComponent;
}  // namespace oc

class PopUpAmmoRefill : public oc::Component {
    OC_COMPONENT(PopUpAmmoRefill)
public:
    static constexpr const char* kVideoPlacement = "video_reward_ammo_button";
    static constexpr const char* kFreePriceText = "<size=100%><sprite=0></size> Free";
    static constexpr int kPriceFactor = 3, kPaidClips = 3, kVideoClips = 10;

    int price = 1000;
    // Ammunition item ID (as text) to base price.
    std::map<std::string, int> priceDict{{"14", 220}, {"13", 550}, {"17", 440}, {"18", 1100}, {"19", 880}, {"2", 1100}};
    oc::Ref<oc::Object> mainDisplay;  // the offer; its button buys
    oc::Ref<oc::Image> itemDisplay, currencyDisplay;
    oc::Ref<oc::Label> priceDisplay, amountDisplay;
    oc::AudioClip* buyAudio = nullptr;
    const oc::ItemDatabase* itemData = nullptr;  // the default database when not set
    oc::Ref<oc::Label> noAmmoNoti;
    // The offer in progress.
    int ammoID = -1;
    int ammoAmount = 0;
    bool isAds = false;

    static void DeclareFields(oc::Fields<PopUpAmmoRefill>& f);

    void OnStart() override;
    void OnDestroy() override;

    // Checks on the next frame whether to offer, unless the offer already shows.
    void Activate();
    void ShowNoAmmo();
    void Close();
    void Buy();
    bool IsShowing() const;

private:
    oc::Routine Check();
    void Subscribe();
    oc::RoutineHandle check_;
    oc::Ref<oc::Inventory> inventory_;
    oc::Ref<oc::ShooterComponent> shooter_;
    oc::EventToken startEquip_ = 0, finishEquip_ = 0, outOfAmmo_ = 0;
};
