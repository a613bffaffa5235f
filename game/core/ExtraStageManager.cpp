/*
 * Runs a stage from creation to departure. OnStart loads the profile before placing gems, because
 * the placement is read from it. Work that must wait for the end of a frame or for some seconds
 * runs in routines, which look up the player, the HUD or the profile again after the wait, since
 * these may be gone by then. RevivePlayer splits into a short path that heals and saves, and a
 * long one that reloads, moves the player and ends in TrialDisplay.
 */
#include "game/core/ExtraStageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GemCollectible.h"
#include "game/core/ScreenManager.h"
#include "game/core/UIControl.h"

OC_REGISTER_COMPONENT(ExtraStageManager)

void ExtraStageManager::DeclareFields(oc::Fields<ExtraStageManager>& f) {
    f.Add("spawnPoint", &ExtraStageManager::spawnPoint);
    f.Add("UIControl", &ExtraStageManager::UIControl);
    f.Add("skyboxMat", &ExtraStageManager::skyboxMat);
    f.Add("simpleCam", &ExtraStageManager::simpleCam);
    f.Add("maxGem", &ExtraStageManager::maxGem);
    f.Add("gemCollectibles", &ExtraStageManager::gemCollectibles);
}

ExtraStageManager* ExtraStageManager::Instance() { return oc::SceneSingleton<ExtraStageManager>::Instance(); }

bool ExtraStageManager::HaveInstance() { return oc::SceneSingleton<ExtraStageManager>::HaveInstance(); }

void ExtraStageManager::OnCreate() {
    pause_.Clear();
    oc::SceneSingleton<ExtraStageManager>::Register(this);
    StartRoutine(HideLoadingCover());
}

oc::Routine ExtraStageManager::HideLoadingCover() {
    // Real time: the cover goes even while a pop-up has paused the stage.
    co_await oc::WaitRealSeconds(kLoadingCoverSeconds);
    if (UIControl) UIControl->LoadingVisual(false);
}

void ExtraStageManager::OnStart() {
    // Without the profile's template (content missing) the stage runs with what it has.
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->LoadGame(true);
        PlaceDailyGems();
    }
    // Until the TutorialShown key exists the scene keeps its own sky. The empty check guards
    // RandomSky, which indexes the list unchecked.
    if (engine().prefs().HasKey("TutorialShown") && !skyboxMat.empty()) SetSky(RandomSky());
}

void ExtraStageManager::PlaceDailyGems() {
    // Hides every gem first, so that only those listed for today end up visible.
    for (auto& gem : gemCollectibles)
        if (gem) gem->object().SetActive(false);
    // Used without a null check: OnStart calls this only after finding the profile.
    ExtraDataManager* profile = ExtraDataManager::Instance();
    const std::vector<int>* today = profile->GetGemData();
    // Only a null list causes a roll; an empty one stands and shows no gems.
    if (!today) {
        today = &profile->RollGemPlacement(static_cast<int>(gemCollectibles.size()), maxGem);
        StartRoutine(SaveAtEndOfFrame());
    }
    // Indices the stage cannot match are skipped: with 12 gems, -1 and 12 show nothing.
    for (int index : *today)
        if (index >= 0 && index < static_cast<int>(gemCollectibles.size()) && gemCollectibles[index])
            gemCollectibles[index]->object().SetActive(true);
}

oc::Routine ExtraStageManager::SaveAtEndOfFrame() {
    co_await oc::EndOfFrame();
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
}

// Pauses are held by reason: after pausing for "A" and "B", resuming "A" leaves play paused until
// "B" is resumed too.
void ExtraStageManager::PauseStage(std::string_view reason) { pause_.Add(reason); }

void ExtraStageManager::ResumeStage(std::string_view reason) { pause_.Remove(reason); }


void ExtraStageManager::LoadStage(const std::string& stageName) {
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
    if (UIControl) UIControl->LoadingVisual(true);
    StartRoutine(LeaveFor(stageName));
}

// Takes the name by value, because the caller's string may be gone when the routine continues.
oc::Routine ExtraStageManager::LeaveFor(std::string stageName) {
    co_await oc::EndOfFrame();
    engine().scenes().LoadScene(stageName);
}

oc::Material* ExtraStageManager::currentSky() const { return oc::RenderSystem::Of(engine()).skybox; }

oc::Material* ExtraStageManager::RandomSky() {
    // Relies on Range leaving out its upper bound: 3 skies give indices 0 to 2.
    return skyboxMat[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(skyboxMat.size())))];
}

void ExtraStageManager::SetSky(oc::Material* sky) { oc::RenderSystem::Of(engine()).skybox = sky; }

void ExtraStageManager::RevivePlayer(bool reward) {
    // Ends an earlier window first. With revives at 0 and 6 seconds, the old routine would
    // otherwise drop the shared Revive hold at 10 instead of 16.
    StopRoutine(invulnerable_);
    invulnerable_ = StartRoutine(Invulnerable());
    IStagePlayer* p = player.get();
    if (reward) {
        // Adding the maximum fills any health level, as AddHealth caps the sum.
        if (p) p->AddHealth(p->MaxHealth());
        if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
        return;
    }
    // A different sky marks the new start; with fewer than two there is nothing to change to.
    if (skyboxMat.size() >= 2) {
        oc::Material* now = currentSky();
        oc::Material* next = now;
        while (next == now) next = RandomSky();
        SetSky(next);
    }
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->LoadGame(true);
    if (stopQuestLine) stopQuestLine();
    if (p && spawnPoint) {
        // A copy that listeners may change through the reference, so the event must come before
        // PlaceAt.
        oc::Vec3 at = spawnPoint->transform().position();
        choosingRespawn.Raise(at);
        p->PlaceAt(at, spawnPoint->transform().rotation());
    }
    StartRoutine(TrialDisplay());
}

oc::Routine ExtraStageManager::Invulnerable() {
    if (IStagePlayer* p = player.get()) p->HoldImmortal(IStagePlayer::ImmortalHold::Revive, true);
    // Game time, so a pause hardly uses up the protection.
    co_await oc::WaitSeconds(kReviveInvulnerableSeconds);
    if (IStagePlayer* p = player.get()) p->HoldImmortal(IStagePlayer::ImmortalHold::Revive, false);
}

oc::Routine ExtraStageManager::TrialDisplay() {
    co_await oc::EndOfFrame();
    while (player && player->IsMovementLockedByAnimation()) co_await waitPointOneSecond;
    if (IStagePlayer* p = player.get()) p->SwitchToCurrentModel();
    // An offer or a tutorial, unasked: after whatever is on screen now.
    const oc::Ref<ExtraStageManager> self(this);
    // The callback may run much later, hence the weak reference instead of a bare this.
    ScreenManager::Instance()->WhenFree("ReviveFollowUp", [self] {
        if (!self) return;
        if (self->engine().prefs().HasKey("WeaponSwitchShow")) {
            if (self->showCharacterTrial) self->showCharacterTrial(false);
        } else if (self->showWeaponSwitchTutorial) {
            self->showWeaponSwitchTutorial();
        }
    });
}
