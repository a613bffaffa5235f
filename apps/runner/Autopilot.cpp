#include "apps/runner/Autopilot.h"
#include "apps/runner/PlayBot.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GemCollectible.h"
#include "game/core/MainMenu.h"
#include "game/core/ScreenManager.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestSelectionUI.h"
#include "game/quests/QuestSlotUI.h"
#include "game/core/UIControl.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/InteractBtn.h"
#include "game/services/PopupGDPR.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "game/world_events/AirDropSystem.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/Services.h"
#include "platform/vehicle/DrivingPedal.h"
#include "platform/vehicle/VehicleManager.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace overcity {

namespace {
oc::Vec2 Centre(const oc::RectTransform& r) {
    oc::Vec3 c[4];
    r.GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

Autopilot::Autopilot(std::string mode, std::uint32_t seed, double watch) : mode_(std::move(mode)) {
    if (mode_ == "play") play_ = std::make_unique<PlayBot>(*this, seed, watch);
}

Autopilot::~Autopilot() = default;

const oc::RectTransform* Autopilot::Pressable(const oc::Button* b) {
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return nullptr;
    return b->GetComponent<oc::RectTransform>();
}

bool Autopilot::Tap(oc::Engine& engine, const oc::RectTransform& target) {
    if (fingerDown_ || cooldown_ > 0) return false;
    engine.system<oc::InputSystem>()->TouchDown(kTapFinger, Centre(target));
    fingerDown_ = true;
    cooldown_ = 10;
    ++taps_;
    return true;
}

namespace {
template <class T>
void Collect(const oc::World& w, std::vector<oc::Ref<T>>& into) {
    into.clear();
    for (T* t : w.FindObjectsOfType<T>(true)) into.emplace_back(t);
}
// The same through a kept list, for a search repeated whenever components are added.
template <class T>
void Collect(const oc::World& w, std::vector<oc::Ref<T>>& into, std::vector<T*>& found) {
    w.FindObjectsOfType<T>(found, true);
    into.clear();
    for (T* t : found) into.emplace_back(t);
}
}  // namespace

void Autopilot::FindPopups(oc::Engine& engine) {
    const oc::World& w = engine.world();
    Collect(w, consent_);
    Collect(w, menus_);
}

bool Autopilot::AnswerPopups(oc::Engine& engine) {
    // In a stage every screen that asks something is the screens owner's: answer the top one.
    // Missions are taken (the ordinary one); everything else gets its neutral answer (no,
    // thanks; cancel; close; give up and respawn rather than wait in the revive window).
    if (ScreenManager::HaveInstance())
        if (ScreenManager::Instance()->Top(topView_)) {
            const ScreenManager::TopView* top = &topView_;
            // A screen the play mode opened to use (the shop, the weapon selection) is its own.
            if (play_ && play_->Uses(top->name)) return false;
            if (top->answers.empty()) return false;
            auto find = [&](const char* name) -> const ScreenManager::Answer* {
                for (const auto& a : top->answers)
                    if (a.name == name) return &a;
                return nullptr;
            };
            // A screen is answered as one decision, not a fresh draw at every tap: a "no" taken
            // while a "yes" waits for its video would undo it.
            if (top->name != decidedScreen_ || top->root != decidedRoot_) {
                decidedScreen_ = top->name;
                decidedRoot_ = top->root;
                decidedButton_ = top->answers.front().button.get();
                // The play mode now and then says yes to a video: the premium mission, a revive, an offer.
                const bool video = play_ && play_->WatchVideo();
                if (top->name == QuestSelectionUI::kScreenName) {
                    if (const oc::Button* b = ChooseMission(*top, video, engine.time().time())) decidedButton_ = b;
                } else if (video) {
                    if (const auto* a = find("revive")) decidedButton_ = a->button.get();
                    else if (const auto* b = find("accept")) decidedButton_ = b->button.get();
                }
            }
            const ScreenManager::Answer* pick = nullptr;
            for (const auto& a : top->answers)
                if (a.button.get() == decidedButton_) pick = &a;
            // The chosen way out went away (the revive offer ran out): the neutral one.
            if (!pick || !Pressable(pick->button.get())) pick = &top->answers.front();
            if (const auto* r = pick->button ? pick->button->GetComponent<oc::RectTransform>() : nullptr)
                return Tap(engine, *r), true;
            return false;
        }
    // The boot screen and the menu are searched now and then (a search visits every object of
    // the world); between searches only those are looked at.
    if (popupSearch_-- <= 0) {
        popupSearch_ = kPopupSearchFrames;
        FindPopups(engine);
    }
    // Consent: agree, as most players do.
    for (const auto& p : consent_)
        if (const auto* r = p ? Pressable(p->btnAgree.get()) : nullptr) return Tap(engine, *r), true;
    // The menu: the play mode claims, unlocks and looks around first; then play.
    if (play_)
        for (const auto& m : menus_)
            if (m && m->isActiveAndEnabled() && !(m->loadingCanvas && m->loadingCanvas->activeSelf()) &&
                play_->Menu(engine, *m))
                return true;
    // The menu: play.
    for (const auto& m : menus_)
        if (const auto* r = m ? Pressable(m->playButton.get()) : nullptr;
            r && !(m->loadingCanvas && m->loadingCanvas->activeSelf()))
            return Tap(engine, *r), true;
    return false;
}

const oc::Button* Autopilot::ChooseMission(const ScreenManager::TopView& top, bool video, double now) {
    // On its way to a travel gate it says no; otherwise it takes the card whose category it
    // has taken least (a player tries what it has not done yet), the premium card only through
    // its video. The walk and drive modes take the first card.
    if (play_ && play_->WantsToTravel()) return top.answers.front().button.get();
    const auto* ui = top.root ? top.root->GetComponent<QuestSelectionUI>() : nullptr;
    const oc::Button* best = nullptr;
    // Fewest finished first (a line lost is tried again), then fewest taken.
    long long fewest = std::numeric_limits<long long>::max();
    for (const auto& a : top.answers) {
        if ((a.name != "accept" && a.name != "premium") || !Pressable(a.button.get())) continue;
        if (a.name == "premium" && !video) continue;
        const QuestLine* line = nullptr;
        if (ui)
            for (const QuestSlotUI* card : {ui->freeQuest.get(), ui->premiumQuest.get()})
                if (card && (card->acceptBtn.get() == a.button.get() || card->acceptPremiumBtn.get() == a.button.get()))
                    line = card->questLine.get();
        const long long taken = line && play_ ? play_->Finished(line->type) * 1000LL + missionsTaken_[static_cast<int>(line->type)] : 0;
        if (!best || taken < fewest) best = a.button.get(), fewest = taken, takenLine_ = line;
    }
    // None of the kind it has finished least: no, thanks, and a look at the next offers.
    if (play_ && best && takenLine_ && play_->WaitsForOtherOffers(now, takenLine_->type)) return top.answers.front().button.get();
    if (best && takenLine_) ++missionsTaken_[static_cast<int>(takenLine_->type)];
    return best;
}

ExtraPlayerControl* Autopilot::PlayerControl() {
    auto* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    return stage ? dynamic_cast<ExtraPlayerControl*>(stage->player.get()) : nullptr;
}

float Autopilot::FlatDistance(const oc::Vec3& a, const oc::Vec3& b) { return glm::length(oc::Vec2(a.x - b.x, a.z - b.z)); }

void Autopilot::ReleaseStick(oc::Engine& engine) {
    if (!stickDown_) return;
    engine.system<oc::InputSystem>()->TouchUp(kStickFinger);
    stickDown_ = false;
}

namespace {
// The stage player's root object, or null.
oc::Object* StagePlayer() {
    auto* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    return player ? &player->PlayerObject() : nullptr;
}
}  // namespace

void Autopilot::Walk(oc::Engine& engine) {
    oc::Object* player = StagePlayer();
    if (!player) return ReleaseStick(engine);

    // The nearest gem still lying out that was not walked to yet, looked for again every few
    // frames (a search visits every object of the city).
    const oc::Vec3 from = player->transform().position();
    GemCollectible* target = gemTarget_.get();
    if (target) {
        oc::Vec3 d = target->transform().position() - from;
        d.y = 0;
        if (glm::length(d) < 1.0f) {
            visited_.push_back(target);
            target = nullptr;
        }
    }
    if (!target || --retargetFrames_ <= 0) {
        retargetFrames_ = kRetargetFrames;
        target = nullptr;
        float best = std::numeric_limits<float>::max();
        engine.world().FindObjectsOfType(gems_);
        for (GemCollectible* g : gems_) {
            if (std::find(visited_.begin(), visited_.end(), g) != visited_.end()) continue;
            oc::Vec3 d = g->transform().position() - from;
            d.y = 0;
            const float len = glm::length(d);
            if (len < 1.0f) {
                visited_.push_back(g);
                continue;
            }
            if (len < best) best = len, target = g;
        }
        gemTarget_ = target;
    }
    if (!target) {
        visited_.clear();  // every gem seen: go round again
        return ReleaseStick(engine);
    }
    if (!WalkToward(engine, target->transform().position())) ReleaseStick(engine);
}

bool Autopilot::WalkToward(oc::Engine& engine, const oc::Vec3& point) {
    auto* input = engine.system<oc::InputSystem>();
    oc::Joystick* stick = input->FindJoystick("Movement");
    oc::Object* player = StagePlayer();
    oc::Camera* cam = oc::Camera::mainOf(engine);
    const oc::RectTransform* rect = stick ? stick->GetComponent<oc::RectTransform>() : nullptr;
    if (!stick || !stick->isActiveAndEnabled() || !rect || !player || !cam) return false;
    oc::Vec3 to = point - player->transform().position();
    to.y = 0;
    oc::Vec3 forward = cam->transform().forward(), right = cam->transform().right();
    forward.y = right.y = 0;
    if (glm::length(to) < 1e-3f || glm::length(forward) < 1e-3f) return false;
    to = glm::normalize(to);
    oc::Vec2 dir{glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(forward))};
    if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
    return PushStick(engine, dir);
}

bool Autopilot::PushStick(oc::Engine& engine, const oc::Vec2& dir) {
    auto* input = engine.system<oc::InputSystem>();
    oc::Joystick* stick = input->FindJoystick("Movement");
    const oc::RectTransform* rect = stick ? stick->GetComponent<oc::RectTransform>() : nullptr;
    if (!stick || !stick->isActiveAndEnabled() || !rect) return false;
    const oc::Vec2 centre = Centre(*rect);
    // The handle's reach on the screen: the joystick's range scaled with its canvas.
    oc::Vec3 c[4];
    rect->GetWorldCorners(c);
    const float scale = rect->size().x > 0 ? (c[2].x - c[0].x) / rect->size().x : 1.0f;
    const oc::Vec2 finger = centre + dir * stick->handleRange * scale;
    if (!stickDown_) {
        input->TouchDown(kStickFinger, centre);
        stickDown_ = true;
    } else if (!stick->isHeld()) {
        // The finger missed (the HUD was still being laid out): lift it and touch again.
        ReleaseStick(engine);
    } else {
        input->TouchMove(kStickFinger, finger);
    }
    return true;
}

void Autopilot::Hold(oc::Engine& engine, int finger, bool& down, const oc::RectTransform* target, bool hold) {
    auto* input = engine.system<oc::InputSystem>();
    if (hold && target && !down) {
        input->TouchDown(finger, Centre(*target));
        down = true;
    } else if ((!hold || !target) && down) {
        input->TouchUp(finger);
        down = false;
    }
}

void Autopilot::Drive(oc::Engine& engine) {
    oc::Object* player = StagePlayer();
    auto* driver = player ? player->GetComponent<DriveVehicle>() : nullptr;
    if (!driver || !oc::VehicleManager::Instance()) return ReleaseStick(engine);
    if (!driver->inVehicle) {
        LiftPedals(engine);
        // At a door: the vehicle button.
        if (driver->canEnter && TapVehicleButton(engine)) return;
        // Getting in or out: hands off.
        if (driver->transform().parent()) return ReleaseStick(engine);
        // Otherwise to the door of the nearest vehicle.
        const oc::Vec3 from = player->transform().position();
        const oc::Object* door = nullptr;
        float best = std::numeric_limits<float>::max();
        engine.world().FindObjectsOfType(vehicles_);
        for (ExtraVehicleControl* v : vehicles_) {
            VehicleComponent* vc = v->vehicleComponent.get();
            if (v->dying() || !vc || !vc->handleTrigger) continue;
            const float d = glm::distance(vc->handleTrigger->transform().position(), from);
            if (d < best) best = d, door = vc->handleTrigger.get();
        }
        if (!door || !WalkToward(engine, door->transform().position())) ReleaseStick(engine);
        return;
    }
    DriveToward(engine, nullptr);
}

bool Autopilot::TapVehicleButton(oc::Engine& engine) {
    if (!ExtraStageManager::HaveInstance()) return false;
    UIControl* ui = ExtraStageManager::Instance()->UIControl.get();
    auto* b = ui && ui->interactBtn ? ui->interactBtn->GetComponent<InteractBtn>() : nullptr;
    const auto* r = b ? Pressable(b->vehicleBtn.get()) : nullptr;
    // At the wheel the way out is the driving controls' own button (the on-foot one is hidden).
    oc::Object* player = StagePlayer();
    auto* driver = player ? player->GetComponent<DriveVehicle>() : nullptr;
    if (driver && driver->inVehicle)
        if (oc::VehicleManager* vm = oc::VehicleManager::Instance(); vm && vm->getInButton)
            r = Pressable(vm->getInButton->GetComponent<oc::Button>());
    if (!r) return false;
    ReleaseStick(engine);
    Tap(engine, *r);
    return true;
}

void Autopilot::LiftPedals(oc::Engine& engine) {
    Hold(engine, kThrottleFinger, throttleDown_, nullptr, false);
    Hold(engine, kSteerFinger, steerDown_, nullptr, false);
    Hold(engine, kBrakeFinger, brakeDown_, nullptr, false);
    Hold(engine, kSteerLeftFinger, steerLeftDown_, nullptr, false);
}

void Autopilot::DriveToward(oc::Engine& engine, const oc::Vec3* target) {
    oc::Object* player = StagePlayer();
    auto* driver = player ? player->GetComponent<DriveVehicle>() : nullptr;
    oc::VehicleManager* vm = oc::VehicleManager::Instance();
    if (!driver || !vm || !driver->inVehicle) return LiftPedals(engine);
    auto rectOf = [](const oc::DrivingPedal* p) {
        return p && p->isActiveAndEnabled() ? p->GetComponent<oc::RectTransform>() : nullptr;
    };
    ReleaseStick(engine);
    // Full throttle; a turn every few seconds; backing off when stuck against something.
    auto* physics = driver->vehicleControl ? driver->vehicleControl->GetComponent<oc::VehiclePhysics>() : nullptr;
    const float speed = physics ? std::abs(physics->forwardSpeed) : 0.0f;
    // Stuck (a wall, a car waiting ahead): back off turning, then pull out the other way.
    if (reverseFrames_ > 0) {
        if (--reverseFrames_ == 0) turnOutFrames_ = 50;
    } else if (turnOutFrames_ > 0) {
        --turnOutFrames_;
    } else {
        stuckFrames_ = speed < 1.0f ? stuckFrames_ + 1 : 0;
        if (stuckFrames_ > 60) {
            stuckFrames_ = 0;
            reverseFrames_ = 45;
        }
    }
    const bool reversing = reverseFrames_ > 0, turningOut = turnOutFrames_ > 0;
    bool right = reversing || (!turningOut && frame_ % 300 < 40), left = turningOut;
    if (target && !reversing && !turningOut && driver->vehicleControl) {
        // Steer toward the target: the sign of the turn from the heading to it.
        const oc::Transform& car = driver->vehicleControl->transform();
        oc::Vec3 to = *target - car.position(), fwd = car.forward();
        to.y = fwd.y = 0;
        const float cross = fwd.z * to.x - fwd.x * to.z;  // > 0: the target is to the right
        const float cosine = glm::length(to) > 1e-3f && glm::length(fwd) > 1e-3f
                                 ? glm::dot(glm::normalize(to), glm::normalize(fwd))
                                 : 1.0f;
        right = cosine < 0.97f && cross > 0;
        left = cosine < 0.97f && cross <= 0;
    }
    Hold(engine, kThrottleFinger, throttleDown_, rectOf(vm->throttlePedal.get()), !reversing);
    Hold(engine, kBrakeFinger, brakeDown_, rectOf(vm->brakePedal.get()), reversing);
    Hold(engine, kSteerFinger, steerDown_, rectOf(vm->steerRightButton.get()), right);
    Hold(engine, kSteerLeftFinger, steerLeftDown_, rectOf(vm->steerLeftButton.get()), left);
}

void Autopilot::Flourish(oc::Engine& engine) {
    auto* input = engine.system<oc::InputSystem>();
    if (swipeFrames_ > 0) {
        // A slow sweep to the right, then the finger lifts.
        swipeAt_.x += 6;
        if (--swipeFrames_ == 0) input->TouchUp(kSwipeFinger);
        else input->TouchMove(kSwipeFinger, swipeAt_);
        return;
    }
    if (frame_ % 240 == 120) {
        // Above the right-hand buttons, so the sweep never presses one.
        swipeAt_ = {input->screenWidth() * 0.55f, input->screenHeight() * 0.7f};
        input->TouchDown(kSwipeFinger, swipeAt_);
        swipeFrames_ = 20;
        return;
    }
    if (frame_ % 150 == 75 && ExtraStageManager::HaveInstance())
        if (UIControl* ui = ExtraStageManager::Instance()->UIControl.get(); ui && ui->jumpBtn)
            if (const auto* r = ui->jumpBtn->GetComponent<oc::RectTransform>(); r && ui->jumpBtn->activeInHierarchy())
                Tap(engine, *r);
}

bool Autopilot::OnArrivalPlane(oc::Engine& engine) {
    const oc::World& w = engine.world();
    if (w.componentsAdded() != dropsSearchedAt_) {
        dropsSearchedAt_ = w.componentsAdded();
        Collect(w, drops_, dropsFound_);
    }
    for (const auto& ref : drops_)
        if (const AirDropSystem* drop = ref.get(); drop && oc::World::Findable(*drop) && drop->canDrop) return true;
    return false;
}

void Autopilot::BeforeFrame(oc::Engine& engine) {
    auto* input = engine.system<oc::InputSystem>();
    if (!input || mode_ == "none") return;
    if (cooldown_ > 0) --cooldown_;
    if (fingerDown_) {
        input->TouchUp(kTapFinger);
        fingerDown_ = false;
        return;
    }
    // A full-screen ad covers the game: the player watches it and touches nothing.
    if (oc::Services::HaveInstance())
        if (const oc::LocalAdNetwork* ads = oc::Services::Instance().localAds(); ads && ads->IsShowingFullscreenAd()) {
            ReleaseStick(engine);
            LiftPedals(engine);
            return;
        }
    if (AnswerPopups(engine)) return;
    // Still on board the arrival plane: nothing to steer yet.
    if (OnArrivalPlane(engine)) return ReleaseStick(engine);
    ++frame_;
    if (play_) {
        play_->Stage(engine);
    } else if (mode_ == "walk") {
        Walk(engine);
        Flourish(engine);
    } else if (mode_ == "drive") {
        Drive(engine);
    } else {
        ReleaseStick(engine);
    }
}

}  // namespace overcity
