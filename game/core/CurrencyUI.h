#pragma once
// The money and gem counter of the HUD: it follows the profile's MoneyChanged / GemChanged and
// counts the shown values toward the new amounts over about a second of game time, so the
// count nearly stops while the game is paused. Several quick changes blend into one count
// toward the latest amount.

#include <array>
#include <functional>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {
class Button;
class Label;
}  // namespace oc

class CurrencyUI : public oc::Component {
    OC_COMPONENT(CurrencyUI)
public:
    // Game seconds between two counting ticks.
    static constexpr double updateFrequency = 0.1;
    // Smallest move of one tick: money, gems.
    static constexpr float kMinMoneyStep = 10;
    static constexpr float kMinGemStep = 1;
    // Units, each 1000 times the one before; a value from 500 up shows in the next one.
    static constexpr std::array<const char*, 4> shortenString{"", "K", "M", "B"};
    static constexpr double kShortenThreshold = 500;

    oc::Ref<oc::Label> money;
    oc::Ref<oc::Label> gem;
    oc::Ref<oc::Button> moneyBtn;
    oc::Ref<oc::Button> gemBtn;

    float moneyValue = 0, gemValue = 0;   // shown
    int targetMoney = 0, targetGem = 0;
    int moneyIncrement = 0, gemIncrement = 0;  // the distance of the current count
    double updateCD = 0;  // game seconds to the next tick

    // What the two buttons open: the money and gem reward pop-ups, which hook themselves in
    // here when they exist. Unset hooks are skipped.
    std::function<void()> showMoneyReward;
    std::function<void()> showGemReward;

    static void DeclareFields(oc::Fields<CurrencyUI>& f);

    // Rounded down, then shown in the largest unit it reaches, with at most one decimal and
    // a point as the separator whatever the device language: 499, 0.5K, 1.2K, 1M, 2.5M.
    static std::string ShortenNumber(float amount);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void OnMoneyChanged(int amount);
    void OnGemChanged(int amount);
    // One counting step of both values.
    void Tick();

private:
    bool subscribed_ = false;
    oc::EventToken moneyClick_ = 0, gemClick_ = 0;
};
