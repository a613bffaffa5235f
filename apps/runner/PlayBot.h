#pragma once
// The "play" autopilot: a player who uses the whole game through the input layer. In the menu
// it claims the daily reward and finished daily quests and unlocks a character it can afford;
// in a stage it takes missions from the quest button (sometimes the premium one through its
// video) and plays their steps: it walks or drives to places, walks to the car of a theft step
// and takes the wheel, and fights the enemies of a fight step with the attack key and the four
// ability buttons. Between missions it heals at a heal point when hurt, buys in the shop,
// pays and travels through a travel gate now and then, and picks up gems. Stuck, it jumps.
// The Autopilot answers pop-ups for it and asks WatchVideo whether to say yes to a video.
// Its choices come from its own generator seeded with the session's seed: same seed, same run.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "apps/runner/BotCombat.h"
#include "game/quests/QuestType.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshPath.h"

namespace oc {
class Engine;
class Object;
class Transform;
}  // namespace oc
class AdjoiningPoint;
class HealPoint;
class MainMenu;
class ShopUI;
class ShopItemUI;
class ExtraCollectible;
class ExtraEnemyControl;
class ExtraPlayerTraversal;
class WeaponSelectionUI;
class QuestPointBase;
class QuestLine;
class Node;

namespace overcity {

class Autopilot;

class PlayBot {
public:
    // Game seconds in a map before the bot heads for a travel gate it can pay.
    static constexpr double kTravelAfterSeconds = 150;
    // Share of maximum health below which it looks for a heal point.
    static constexpr float kHealBelow = 0.4f;
    // Gems it is ready to pay into a gate it cannot open at once.
    static constexpr int kTravelInstalmentGems = 30;

    PlayBot(Autopilot& pilot, std::uint32_t seed, double watch);

    // Whether to say yes to the video offered now (drawn per question).
    bool WatchVideo();
    // In the menu, before play is pressed; true while it has something to do there.
    bool Menu(oc::Engine& engine, MainMenu& menu);
    // In a stage, when no pop-up needs an answer.
    void Stage(oc::Engine& engine);
    // Its time in this map is up and it heads for a travel gate it can pay.
    bool WantsToTravel() const { return gate_.get() != nullptr; }
    // Missions of this kind finished in the session.
    int Finished(QuestType type) const;
    // Offered a mission of a kind it has finished while another kind is still to do: it says
    // no now and then and waits for the next offers.
    bool WaitsForOtherOffers(double now, QuestType offered);
    // It opened this screen to use it (the shop, the weapon selection): leave it open for it.
    bool Uses(const std::string& screen) const;

private:
    enum class MenuStep { Reward, Quests, Characters, Done };
    bool MenuReward(oc::Engine& engine, MainMenu& menu);
    bool MenuQuests(oc::Engine& engine, MainMenu& menu);
    bool MenuCharacters(oc::Engine& engine);
    // The step of the running mission that leads now, or null.
    QuestPointBase* CurrentStep() const;
    // Plays one step; false when there is nothing to do for it.
    bool PlayStep(oc::Engine& engine, QuestPointBase& step);
    // One frame of a fight: walks into sight and range of the foe, then leaves it to the combat.
    bool Fight(oc::Engine& engine, const oc::Object& foe);
    // Walks (or, at the wheel, drives) to a point; at the point it stands still.
    void GoTo(oc::Engine& engine, const oc::Vec3& point, bool mayDrive);
    // Where walking does not lead: up the wall of the building a point stands on (walk to the
    // wall, the climb button, the stick up until the top), and down from a roof with the
    // glider (the jump key high up, then along the camera turned toward the point). False when
    // the way there is an ordinary walk.
    bool Traverse(oc::Engine& engine, const oc::Vec3& point);
    // On the way to a wall from afar: the hook key, the camera onto the anchor, the throw (the
    // attack key); hands off while it pulls. False when the hook is not the way now.
    bool Hook(oc::Engine& engine, const ExtraPlayerTraversal& traversal, const oc::Vec3& anchor);
    // Walks round the car at car to its door and takes the wheel.
    // Where to head for now on the way to point: the next corner of its route.
    // roads: by the road network (at the wheel), else by the navigation mesh.
    oc::Vec3 Along(oc::Engine& engine, const oc::Vec3& point, float corner, bool roads);
    void RoadRoute(const oc::Vec3& from, const oc::Vec3& to, std::vector<oc::Vec3>& route);
    void BuildRoadLinks();
    bool GetIn(oc::Engine& engine, const oc::Object& door, const oc::Transform& car);
    bool GetOut(oc::Engine& engine);
    bool Heal(oc::Engine& engine);
    // An enemy that hunts the player outside a fight step (a world event's boss, a gang
    // member it came too near): fought back, or run from.
    bool Defend(oc::Engine& engine);
    // Nearly dead against a strong foe with no medkit: runs (to a heal point when there is
    // one) until healed or the foe has long lost it, then comes back.
    bool Flee(oc::Engine& engine, const oc::Object& foe);
    bool Ignored(const oc::Object& foe, double now) const { return &foe == ignoredFoe_.get() && now < ignoreUntil_; }
    // Counts the time since the foe last lost health; false once that is too long.
    bool Hurting(const oc::Object& foe, double now);
    bool Shop(oc::Engine& engine);
    bool Travel(oc::Engine& engine);
    // Opens the weapon selection (the switch key) and buys the slot on offer when affordable.
    bool WeaponSlot(oc::Engine& engine);
    // Walks to a drop lying near (ammunition, money, healing, weapons).
    bool PickUp(oc::Engine& engine);
    bool TakeMission(oc::Engine& engine);
    // Counts the running line's completion when it comes.
    void WatchLine();
    void Unstick(oc::Engine& engine);
    void PressKey(oc::Engine& engine, const char* key);
    bool TapObject(oc::Engine& engine, const oc::Object* buttonObject);

    Autopilot& pilot_;
    std::mt19937 rng_;
    double watch_;
    BotCombat combat_;
    // Menu visit.
    const MainMenu* menu_ = nullptr;
    MenuStep menuStep_ = MenuStep::Reward;
    int menuFrames_ = 0, menuWait_ = 0, slotIndex_ = 0;
    bool opened_ = false;  // the step's window was asked to open
    // Stage.
    std::string scene_;
    double sceneStart_ = 0;
    bool shopped_ = false, travelled_ = false;
    oc::Ref<AdjoiningPoint> gate_;
    // Looked up once per map (a search visits every object of the city).
    oc::Ref<ShopUI> shop_;
    std::vector<oc::Ref<HealPoint>> healPoints_;
    std::vector<oc::Ref<AdjoiningPoint>> gates_;
    std::vector<oc::Ref<Node>> roads_;
    double nextMissionTry_ = 0, nextTravelTry_ = 0;
    const char* keyDown_ = nullptr;
    oc::Vec3 lastPos_{0, 0, 0};
    int stillFrames_ = 0;
    bool wantsToMove_ = false;
    int shopFrames_ = 0, shopBought_ = 0;
    bool slotTried_ = false, choosingWeapon_ = false, shopping_ = false;
    double nextSlotTry_ = 0;
    int slotFrames_ = 0;
    std::vector<oc::Vec3> route_;
    oc::NavMeshPath routePath_;  // the walkers' route looked up, its storage kept
    // The road graph of the last road route, kept until the roads change.
    struct RoadGraph {
        bool built = false;
        std::vector<const Node*> nodes;
        std::vector<std::pair<const Node*, std::size_t>> index;  // sorted, for finding a node's place
        // The nodes a node links to are links[firstLink[i]] to links[firstLink[i + 1] - 1].
        std::vector<std::size_t> firstLink, links, cursor;
        std::vector<float> dist;
        std::vector<std::size_t> prev;
        std::vector<bool> done;
    };
    RoadGraph roadGraph_;
    oc::Vec3 routeGoal_{0, 0, 0};
    int routeAge_ = 0;
    std::size_t routeNext_ = 1;
    // Missions finished by kind, counted from the running line's completion.
    int finished_[4] = {0, 0, 0, 0};
    oc::Ref<QuestLine> watchedLine_;
    double declineAgainAt_ = 0;
    // A foe it has fought for a while without hurting it (out of reach on a roof, say) is
    // left alone for a time.
    oc::Ref<oc::Object> hurtFoe_, ignoredFoe_;
    float hurtFoeHealth_ = 0;
    double hurtSince_ = 0, ignoreUntil_ = 0;
    double hookUntil_ = 0, nextHookAt_ = 0;
    oc::Vec3 hookAnchor_{0, 0, 0};
    oc::Ref<oc::Object> attacker_;
    std::vector<ExtraEnemyControl*> enemies_;  // search results, storage kept
    int attackerSearch_ = 0;
    bool fleeing_ = false;
    double fleeUntil_ = 0, fleeGoalAt_ = 0;
    oc::Vec3 fleeGoal_{0, 0, 0};
    oc::Ref<ExtraCollectible> drop_;
    std::vector<ExtraCollectible*> drops_;  // search results, storage kept
    std::vector<ShopItemUI*> shopItems_;    // search results, storage kept
    double dropUntil_ = 0;
    int dropSearch_ = 0;
};

}  // namespace overcity
