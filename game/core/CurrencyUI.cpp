/*
 * Drives two parallel counters, money and gems, from profile events to label text. An event
 * handler stores a target and the distance to it; OnUpdate paces Tick, which moves the shown
 * floats toward their targets and formats them with ShortenNumber. Starting values are copied
 * straight from the profile, so no count runs when the HUD appears. The reward hooks are looked up
 * at click time and may therefore be set after creation.
 */
#include "game/core/CurrencyUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(CurrencyUI)

void CurrencyUI::DeclareFields(oc::Fields<CurrencyUI>& f) {
    f.Add("money", &CurrencyUI::money);
    f.Add("gem", &CurrencyUI::gem);
    f.Add("moneyBtn", &CurrencyUI::moneyBtn);
    f.Add("gemBtn", &CurrencyUI::gemBtn);
}

std::string CurrencyUI::ShortenNumber(float amount) {
    double value = std::floor(static_cast<double>(amount));
    std::size_t unit = 0;
    // Dividing from 500 rather than 1000 makes 500 show as 0.5K and 499999 as 500K, while 500000
    // becomes 0.5M. The second condition stops at the last unit, so larger amounts stay in B.
    // Negative amounts are not divided.
    while (value >= kShortenThreshold && unit + 1 < shortenString.size()) {
        value /= 1000;
        ++unit;
    }
    // "0.#": at most one decimal, rounded half away from zero, no trailing ".0".
    const double rounded = std::round(value * 10) / 10;
    const bool whole = std::fabs(rounded - std::round(rounded)) < 1e-9;
    std::string text = whole ? fmt::format("{:.0f}", rounded) : fmt::format("{:.1f}", rounded);
    // Negative zero would print with its sign; a negative fraction such as -0.3 was already
    // floored to -1.
    if (text == "-0") text = "0";
    return text + shortenString[unit];
}

void CurrencyUI::OnCreate() {
    if (moneyBtn) moneyClick_ = moneyBtn->onClick.Subscribe([this] {
        if (showMoneyReward) showMoneyReward();
    });
    if (gemBtn) gemClick_ = gemBtn->onClick.Subscribe([this] {
        if (showGemReward) showGemReward();
    });
}

void CurrencyUI::OnStart() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    profile->MoneyChanged.Subscribe(this, &CurrencyUI::OnMoneyChanged);
    profile->GemChanged.Subscribe(this, &CurrencyUI::OnGemChanged);
    subscribed_ = true;
    targetMoney = profile->Money();
    targetGem = profile->Gem();
    moneyValue = static_cast<float>(targetMoney);
    gemValue = static_cast<float>(targetGem);
    if (money) money->SetText(ShortenNumber(moneyValue));
    if (gem) gem->SetText(ShortenNumber(gemValue));
}

void CurrencyUI::OnDestroy() {
    if (moneyBtn) moneyBtn->onClick.Unsubscribe(moneyClick_);
    if (gemBtn) gemBtn->onClick.Unsubscribe(gemClick_);
    // HaveInstance comes first so that teardown does not ask for a profile that is already gone.
    if (!subscribed_ || !oc::TemplateSingleton<ExtraDataManager>::HaveInstance()) return;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    profile->MoneyChanged.Unsubscribe(this, &CurrencyUI::OnMoneyChanged);
    profile->GemChanged.Unsubscribe(this, &CurrencyUI::OnGemChanged);
}

void CurrencyUI::OnMoneyChanged(int amount) {
    targetMoney = amount;
    // Measured from the shown value, not the old target, so a change in mid-count restarts the
    // pace: shown 300 and new amount 800 give 500, or 50 per tick for ten ticks.
    moneyIncrement = std::abs(amount - static_cast<int>(moneyValue));
}

void CurrencyUI::OnGemChanged(int amount) {
    targetGem = amount;
    gemIncrement = std::abs(amount - static_cast<int>(gemValue));
}

void CurrencyUI::OnUpdate() {
    updateCD -= engine().time().deltaTime();
    // Frame times rarely add up to the interval exactly: a hair short still ticks.
    if (updateCD > 1e-6) return;
    // A full interval is set again, so a long frame gives one tick and its excess time is dropped.
    updateCD = updateFrequency;
    Tick();
}

namespace {

// Moves value toward target by step, never past it. True when it moved.
bool MoveToward(float& value, int target, float step) {
    const float t = static_cast<float>(target);
    if (value == t) return false;
    value = value < t ? std::min(value + step, t) : std::max(value - step, t);
    return true;
}

}  // namespace

void CurrencyUI::Tick() {
    // MoveToward stands before the label test, so the value advances even without a label. With a
    // distance of 35 the minimum step applies and the moves are 10, 10, 10 and 5.
    if (MoveToward(moneyValue, targetMoney, std::max(moneyIncrement * 0.1f, kMinMoneyStep)) && money)
        money->SetText(ShortenNumber(moneyValue));
    if (MoveToward(gemValue, targetGem, std::max(gemIncrement * 0.1f, kMinGemStep)) && gem)
        gem->SetText(ShortenNumber(gemValue));
}
