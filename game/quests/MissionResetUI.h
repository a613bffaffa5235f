#pragma once
// The mission reset offer of a game stage, held by the ads panel as missionResetUI. It
// pauses play while it shows. Declining reopens the offer screen with the offers it had;
// a paid rewarded video opens it with fresh offers, both premium and both free to accept.
// A video that does not pay gives nothing and opens nothing.

#include "game/services/VideoOfferPopup.h"

class QuestUIControl;

class MissionResetUI : public VideoOfferPopup {
    OC_COMPONENT(MissionResetUI)
public:
    static constexpr const char* kPlacement = "video_reset_mission";

    static void DeclareFields(oc::Fields<MissionResetUI>& f);

    // Shows the window and pauses the stage.
    void Show() override;
    // Accept: asks for the rewarded video (SendReward is told its result), hides, resumes.
    void GetReward();
    // Decline: hides, resumes and reopens the offer screen without drawing new offers.
    void GetInter();
    // reward != 0: the next offers are boosted and drawn afresh at once; 0: nothing.
    void SendReward(int reward);

    // The mission reset window of the current stage's ads panel, or null.
    static MissionResetUI* OfStage();

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override { SendReward(1); }
    void OnDeclined() override;

private:
    static QuestUIControl* QuestHud();
};
