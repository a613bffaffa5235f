#pragma once
// The stage's mission desk: it holds the authored quest lines beneath it, draws offers from
// them with randomised rewards, runs at most one line at a time and reports the end of a line
// to the quest HUD, whose result screen pays the reward.
//
// Rewards: an ordinary offer pays r × baseMoneyReward / 10 money (r uniform in 6..9, computed
// in float and truncated) plus the line's base gems; a premium offer pays r in 25..34 the same
// way plus 15..19 gems, and never has the category of the offer drawn before it with keepType.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "game/population/WeightedList.h"
#include "game/quests/MobType.h"
#include "game/quests/QuestType.h"

namespace oc {
class Sprite;
}
class ExtraVehicleControl;
class QuestLine;
class QuestUIControl;

class QuestManager : public oc::Component {
    OC_COMPONENT(QuestManager)
public:
    static constexpr int kFreeRewardMin = 6, kFreeRewardMax = 9;          // tenths of the base money
    static constexpr int kPremiumRewardMin = 25, kPremiumRewardMax = 34;  // tenths of the base money
    static constexpr int kPremiumGemMin = 15, kPremiumGemMax = 19;

    // Names of the layers whose colliders make a spawn position unusable.
    std::vector<std::string> obstacleLayer;
    // Enemy templates per kind ("Thug", "Police", "Boss", "VIP") with their weights.
    std::map<std::string, WeightedList<oc::Ref<oc::Object>>> mobDict;
    // Offer pictures per category ("Race", "Heist", "Fight", "Boss").
    std::map<std::string, std::vector<oc::Sprite*>> questDisplayDict;
    // The quest HUD, found at the first frame.
    oc::Ref<QuestUIControl> UIControl;
    // The pool, found at the first frame.
    std::vector<oc::Ref<QuestLine>> questLines;
    // The line started last.
    oc::Ref<QuestLine> current;
    QuestType lastQuestType = QuestType::Race;
    // Target marker and route guide templates that steps put on their targets.
    oc::Ref<oc::Object> PfQuestIndicator;
    oc::Ref<oc::Object> PfMMapGuide;
    // Route guides draw on the ground as well as on the minimap.
    bool showGroundGuide = false;
    // The add-time offer, shown when a running line has 30 seconds left; it hooks itself in
    // here when it exists. Unset: skipped.
    std::function<void()> showAddTimeOffer;
    // Overrides how the vehicle theft step empties the vehicle's seat (unset: the vehicle's
    // own RemoveDriver). The step takes a template of the traffic's when it has none.
    std::function<void(ExtraVehicleControl&)> removeDriver;

    static void DeclareFields(oc::Fields<QuestManager>& f);

    // The registered manager; when none is, the one in the loaded scene (remembered), or null.
    static QuestManager* Instance();
    static bool HaveInstance();

    void OnCreate() override;
    void OnStart() override;

    // Stops the running line, then runs quest. Null is ignored.
    void StartQuestLine(QuestLine* quest);
    // Ends the current line silently: no event, no log, no counter.
    void StopCurrentQuestLine();
    // A line of the pool drawn uniformly (of the given category when one is given) with a new
    // picture; null when the pool has no such line (logged).
    QuestLine* GetRandomQuestLine(std::optional<QuestType> type = std::nullopt);
    // An ordinary offer, its rewards written into the line; null with an empty pool.
    QuestLine* GetFreeQuest(bool keepType, std::optional<QuestType> type = std::nullopt);
    // A premium offer of a category other than lastQuestType (any category when the pool has
    // no other), its rewards written into the line; null with an empty pool.
    QuestLine* GetPremiumQuest(bool keepType);
    // An enemy template drawn by weight for the kind, or null when the table lacks the kind.
    oc::Object* GetRandomMob(MobType type);
    // Adds seconds to the running line's countdown.
    void AddTime(int seconds);
    // Puts the current line's countdown back to its full time limit.
    void ResetTime();
    // Hides the quest information panel.
    void ClearDisplay();

    oc::Routine OnCompleteQuest();
    oc::Routine OnFailQuest();

private:
    void DrawDisplay(QuestLine& line);
    QuestLine* Pick(const std::vector<QuestLine*>& candidates);
    // The lines a draw picks from, kept from draw to draw.
    std::vector<QuestLine*> candidates_;
    oc::Ref<QuestLine> lastKeptLine_;  // the offer drawn last with keepType
};
