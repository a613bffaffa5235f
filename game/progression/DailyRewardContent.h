#pragma once
// What one day of the seven-day reward calendar pays.

#include "engine/assets/TypeRegistry.h"

struct DailyRewardContent {
    int moneyAmount = 0;
    int gemAmount = 0;

    static void DeclareFields(oc::Fields<DailyRewardContent>& f) {
        f.Add("moneyAmount", &DailyRewardContent::moneyAmount);
        f.Add("gemAmount", &DailyRewardContent::gemAmount);
    }
};
