#pragma once
// The ad-break countdown of the pacing: "Power up in N seconds", then ShowAds.

#include "game/services/AdCountdownPanel.h"

class AdsBreakUI : public AdCountdownPanel {
    OC_COMPONENT(AdsBreakUI)
public:
    static void DeclareFields(oc::Fields<AdsBreakUI>& f);

    void Show();
    // Restarts the pacing, then offers the character trial with its ad flag (when declined it
    // shows the interstitial "inter_ingame_break"); without a trial panel, only the restart.
    void ShowAds();

protected:
    const char* TextPrefix() const override { return "Power up in "; }
    void OnCountdownEnd() override { ShowAds(); }
};
