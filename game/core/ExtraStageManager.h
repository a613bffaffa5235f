#pragma once
// The owner of a game stage's lifecycle, one per stage scene: it reloads the profile when the
// stage starts, places the day's gems, picks a sky, pauses and resumes play through the
// global time scale, revives the player both ways and leaves for another scene.
// HaveInstance reads false once its scene is gone (in the menu), which is how the profile
// tells whether it is inside a stage.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/core/IStagePlayer.h"
#include "game/core/StagePause.h"

namespace oc {
class Material;
}
class UIControl;
class GemCollectible;

class ExtraStageManager : public oc::Component {
    OC_COMPONENT(ExtraStageManager)
public:
    static constexpr float kPausedTimeScale = StagePause::kPausedTimeScale;
    // The pause reason of PauseStage/ResumeStage called without one.
    static constexpr const char* kDefaultPauseReason = "Stage";
    // Seconds of real time after creation before the HUD's loading cover goes.
    static constexpr double kLoadingCoverSeconds = 0.75;
    // Seconds of game time a revived player cannot be hurt.
    static constexpr double kReviveInvulnerableSeconds = 10;

    oc::Ref<oc::Object> spawnPoint;
    // Set by the player at its creation.
    oc::Ref<IStagePlayer> player;
    // Set by the HUD root at its creation.
    oc::Ref<::UIControl> UIControl;
    std::vector<oc::Material*> skyboxMat;
    // The stage camera that world events borrow (its controller class comes with the cameras).
    oc::Ref<oc::Object> simpleCam;
    int maxGem = 10;
    std::vector<oc::Ref<GemCollectible>> gemCollectibles;
    // Shared waits for frequent timed routines elsewhere.
    const oc::WaitSeconds waitPointOneSecond{0.1};
    const oc::WaitSeconds waitHalfSecond{0.5};
    const oc::WaitSeconds waitOneSecond{1.0};

    // What a revive without a video asks of features built on the stage: stop the quest line,
    // offer the character trial (without an interstitial when declined), show the
    // weapon-switch tutorial. Unset hooks are skipped.
    std::function<void()> stopQuestLine;
    std::function<void(bool)> showCharacterTrial;
    std::function<void()> showWeaponSwitchTutorial;
    // Raised by a revive without a video with the spawn point's position: what lives in the
    // stage may move it to where starting over is safe (a living boss keeps it out of reach).
    oc::Event<oc::Vec3&> choosingRespawn;
    // Raised by the death screen when the player falls (health reached 0), before the profile
    // is saved and the revive window opens: the police drop the chase.
    oc::Event<> playerFell;
    // What the revive window asks of the screens built on the stage: the shop and the quest
    // screens close as it opens, the quest screens remind of a mission once the player gave up.
    // Each screen sets its own at creation; unset hooks are skipped.
    std::function<void()> closeShop;
    std::function<void()> closeQuestScreens;
    std::function<void()> remindQuests;

    static void DeclareFields(oc::Fields<ExtraStageManager>& f);

    // The current stage manager; when none was set, the first one in the loaded scene
    // (remembered), or null.
    static ExtraStageManager* Instance();
    // Whether a live stage manager exists; never searches or creates.
    static bool HaveInstance();

    void OnCreate() override;
    void OnStart() override;

    // Play nearly stops (time scale 0.001, never 0) while any reason holds; see StagePause.
    void PauseStage(std::string_view reason = kDefaultPauseReason);
    void ResumeStage(std::string_view reason = kDefaultPauseReason);
    StagePause& pause() { return pause_; }
    const StagePause& pause() const { return pause_; }
    // Saves, shows the loading cover, and replaces the stage with the named scene at the end
    // of the frame.
    void LoadStage(const std::string& stageName);
    // true: after a watched video, heal to full where the player fell; false: back to the
    // spawn point with the profile reloaded (and the death penalty).
    void RevivePlayer(bool reward);

    // The sky now in use.
    oc::Material* currentSky() const;

private:
    void PlaceDailyGems();
    void SetSky(oc::Material* sky);
    // A uniform draw from skyboxMat (not empty).
    oc::Material* RandomSky();
    oc::Routine HideLoadingCover();
    oc::Routine LeaveFor(std::string stageName);
    oc::Routine Invulnerable();
    oc::Routine TrialDisplay();
    oc::Routine SaveAtEndOfFrame();

    oc::RoutineHandle invulnerable_;
    StagePause pause_{oc::Engine::Current().time()};
};
