/*
 * Paints one calendar slot: Show sets the icon and amount from the day's content, and SetState
 * sets the border and claimed mark from the day's progress.
 */
#include "game/progression/DailyRewardItem.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

OC_REGISTER_COMPONENT(DailyRewardItem)

void DailyRewardItem::DeclareFields(oc::Fields<DailyRewardItem>& f) {
    f.Add("activeBorder", &DailyRewardItem::activeBorder);
    f.Add("moneyIcon", &DailyRewardItem::moneyIcon);
    f.Add("gemIcon", &DailyRewardItem::gemIcon);
    f.Add("border", &DailyRewardItem::border);
    f.Add("icon", &DailyRewardItem::icon);
    f.Add("claimedIndicator", &DailyRewardItem::claimedIndicator);
    f.Add("amount", &DailyRewardItem::amount);
}

void DailyRewardItem::Show(const DailyRewardContent& c) {
    content = c;
    // Gems take precedence: a day paying 5 gems and 100 money shows the gem icon and "+5".
    const bool gems = c.gemAmount > 0;
    if (icon) icon->sprite = gems ? gemIcon : moneyIcon;
    if (amount) amount->SetText(fmt::format("+{}", gems ? c.gemAmount : c.moneyAmount));
}

void DailyRewardItem::SetState(bool reached, bool claimed) {
    // The border is only ever switched to active; a call with reached false leaves the present
    // sprite and does not restore an earlier one.
    if (border && reached) border->sprite = activeBorder;
    if (claimedIndicator) claimedIndicator->object().SetActive(claimed);
}
