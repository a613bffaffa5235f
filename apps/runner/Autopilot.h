#pragma once
// Plays the game through the input layer as a person would: it taps on-screen buttons with a
// finger (a press one frame, the release the next) and walks by holding a second finger on
// the "Movement" joystick. It answers the consent pop-up, presses play in the menu, declines
// the interstitial offers and the character trial (every screen of a stage through the
// screens owner's top screen), and in a stage either stands still
// ("idle"), walks toward the nearest gem that is out ("walk"), or walks to the nearest
// vehicle, taps the vehicle button, and drives with a finger on the throttle pedal, steering
// now and then and backing off walls ("drive"). "none" touches nothing (screenshots of a
// screen as it first appears).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/ScreenManager.h"

namespace oc {
class Button;
class Engine;
class RectTransform;
class Joystick;
}  // namespace oc

class AirDropSystem;
class ExtraPlayerControl;
class ExtraVehicleControl;
class GemCollectible;
class MainMenu;
class PopupGDPR;

class QuestLine;

namespace overcity {

class PlayBot;

class Autopilot {
public:
    // mode: play, walk, drive, idle or none; seed and watch (the chance of saying yes to a
    // video) steer the play mode's choices.
    explicit Autopilot(std::string mode, std::uint32_t seed = 1, double watch = 0.3);
    ~Autopilot();
    // Before each frame.
    void BeforeFrame(oc::Engine& engine);
    int taps() const { return taps_; }
    // An active, interactable button's rectangle, or null.
    static const oc::RectTransform* Pressable(const oc::Button* b);
    // The stage's player control layer, or null (the bot and its fights read the player here).
    static ExtraPlayerControl* PlayerControl();
    // Metres between two points along the ground (heights left out).
    static float FlatDistance(const oc::Vec3& a, const oc::Vec3& b);

private:
    friend class PlayBot;
    friend class BotCombat;
    // Starts a tap on the centre of a rectangle; false when one is already under way.
    bool Tap(oc::Engine& engine, const oc::RectTransform& target);
    bool AnswerPopups(oc::Engine& engine);
    // Which card of the mission offer to take (or its back button); video: a yes to a video.
    const oc::Button* ChooseMission(const ScreenManager::TopView& top, bool video, double now);
    void FindPopups(oc::Engine& engine);
    void Walk(oc::Engine& engine);
    // Holds the Movement joystick towards a world point; false when the stick cannot be used.
    bool WalkToward(oc::Engine& engine, const oc::Vec3& point);
    // Holds the Movement joystick in a direction of its own (x right, y up), full tilt.
    bool PushStick(oc::Engine& engine, const oc::Vec2& dir);
    void Drive(oc::Engine& engine);
    // At the wheel: full throttle, steering toward target when one is given (else a turn now
    // and then), backing off when stuck.
    void DriveToward(oc::Engine& engine, const oc::Vec3* target);
    void LiftPedals(oc::Engine& engine);
    // Taps the vehicle button (in or out) when it shows; false when it does not.
    bool TapVehicleButton(oc::Engine& engine);
    // Keeps a finger on an on-screen control while hold is set, lifts it otherwise.
    void Hold(oc::Engine& engine, int finger, bool& down, const oc::RectTransform* target, bool hold);
    void ReleaseStick(oc::Engine& engine);
    // Now and then: a swipe in the right half turns the camera, a tap on the jump button.
    void Flourish(oc::Engine& engine);

    std::string mode_;
    std::unique_ptr<PlayBot> play_;
    // Gems already walked to: until they can be picked up, the walk moves on to the next.
    std::vector<const void*> visited_;
    oc::Ref<GemCollectible> gemTarget_;
    int retargetFrames_ = 0, popupSearch_ = 0;
    static constexpr int kRetargetFrames = 10, kPopupSearchFrames = 30;
    std::vector<oc::Ref<PopupGDPR>> consent_;
    std::vector<oc::Ref<MainMenu>> menus_;
    // Whether the player still hangs under an arrival plane.
    bool OnArrivalPlane(oc::Engine& engine);
    // The arrival drops (active or not), searched again only once components were added since
    // (a search visits every class of component in the world).
    std::vector<oc::Ref<AirDropSystem>> drops_;
    std::vector<AirDropSystem*> dropsFound_;  // the search's list, its storage kept
    std::uint64_t dropsSearchedAt_ = ~std::uint64_t{0};
    // Storage kept for the searches made every frame or every few frames.
    ScreenManager::TopView topView_;
    std::vector<GemCollectible*> gems_;
    std::vector<ExtraVehicleControl*> vehicles_;
    // The answer chosen for the screen on top (by name and root), kept while it stays there.
    std::string decidedScreen_;
    const void* decidedRoot_ = nullptr;
    const oc::Button* decidedButton_ = nullptr;
    // Missions taken by category (Race, Heist, Fight, Boss).
    std::map<int, int> missionsTaken_;
    const QuestLine* takenLine_ = nullptr;
    bool fingerDown_ = false;
    bool stickDown_ = false;
    int taps_ = 0;
    int cooldown_ = 0;  // frames before the next tap, so a screen can react
    long long frame_ = 0;
    int swipeFrames_ = 0;
    oc::Vec2 swipeAt_{0, 0};
    bool throttleDown_ = false, steerDown_ = false, brakeDown_ = false, steerLeftDown_ = false;
    int stuckFrames_ = 0, reverseFrames_ = 0, turnOutFrames_ = 0;
    static constexpr int kTapFinger = 7;
    static constexpr int kThrottleFinger = 10;
    static constexpr int kSteerFinger = 11;
    static constexpr int kBrakeFinger = 12;
    static constexpr int kSteerLeftFinger = 13;
    static constexpr int kStickFinger = 8;
    static constexpr int kSwipeFinger = 9;
};

}  // namespace overcity
