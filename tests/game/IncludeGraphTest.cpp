// The game's subsystem folders depend on each other in one direction only. This reads every
// source under game/, builds the folder-level graph of its "game/<folder>/..." includes and
// fails on any cycle, naming the includes that close it. The few includes that may point back
// up are listed below with the reason; an entry that no longer matches an include fails too,
// so the list never outlives what it excuses.
//
// The same walk checks that only the movement owner switches the player's character
// controller and writes a body's gravity flag.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Includes that point from a lower folder to a higher one on purpose: file, included header,
// why.
struct AllowedInclude {
    const char* file;
    const char* header;
    const char* why;
};
constexpr AllowedInclude kAllowed[] = {
    {"core/UIControl.cpp", "overlays/UIFocusUtility.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "player/AbilityButtonUI.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "player/CrossHair.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "player/InteractBtn.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "player/JumpButtonUI.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "population/ArrestGauge.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "quests/QuestUIControl.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/UIControl.cpp", "world_events/WorldEventAnnouncer.h",
     "the HUD root holds every panel by its class and builds the gameplay views from them (HudViews.h)"},
    {"core/MainMenu.cpp", "progression/CharacterSelectionUI.h",
     "the menu opens the lobby's screens: characters, the reward calendar, daily quests"},
    {"core/MainMenu.cpp", "progression/DailyReward.h",
     "the menu opens the lobby's screens: characters, the reward calendar, daily quests"},
    {"core/MainMenu.cpp", "quests/DailyQuestUI.h",
     "the menu opens the lobby's screens: characters, the reward calendar, daily quests"},
    {"core/LobbySubCharacter.cpp", "progression/CharacterSelectionUI.h",
     "a lobby character opens the character screen on itself"},
    {"population/PoliceVehicle.cpp", "quests/FightQuestPoint.h",
     "a police car lets its officers out through a spawn-only fight step among its children"},
    {"population/PoliceOfficer.cpp", "quests/QuestIndicator.h",
     "an officer shows or hides the target marker it carries"},
};

// Writes of a body's gravity flag that are not the player's movement: what they move is no
// player.
constexpr const char* kGravityOutsideThePlayer[] = {
    "population/ExtraEnemyControl.cpp",  // a recycled pedestrian hangs still until reused
    "vehicles/VehicleComponent.cpp",     // a civilian driver thrown out of the seat falls
};

fs::path GameDir() { return fs::path(OVERCITY_CONTENT_DIR).parent_path() / "game"; }

struct Source {
    std::string path;    // relative to game/, with '/'
    std::string folder;  // its first component
    std::vector<std::string> lines;
};

std::vector<Source> ReadSources() {
    std::vector<Source> out;
    const fs::path root = GameDir();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        Source s;
        s.path = fs::relative(e.path(), root).generic_string();
        s.folder = s.path.substr(0, s.path.find('/'));
        if (s.folder == s.path) continue;  // a file directly in game/ belongs to no subsystem
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) s.lines.push_back(line);
        out.push_back(std::move(s));
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

struct Include {
    std::string file, header;
};

// Folder edges, each with the includes that make it.
using Graph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

bool Allowed(const Include& inc) {
    for (const AllowedInclude& a : kAllowed)
        if (inc.file == a.file && inc.header == a.header) return true;
    return false;
}

Graph BuildGraph(const std::vector<Source>& sources, std::set<std::pair<std::string, std::string>>& allowedSeen) {
    static const std::regex include(R"(^\s*#\s*include\s*"game/([A-Za-z0-9_]+)/([^"]+)\")");
    Graph g;
    for (const Source& s : sources) {
        g[s.folder];
        for (const std::string& line : s.lines) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = m[1].str();
            if (to == s.folder) continue;
            Include inc{s.path, to + "/" + m[2].str()};
            if (Allowed(inc)) {
                allowedSeen.insert({inc.file, inc.header});
                continue;
            }
            g[s.folder][to].push_back(inc);
        }
    }
    return g;
}

// Strongly connected groups of more than one folder (Tarjan).
std::vector<std::vector<std::string>> Cycles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = g.find(v); it != g.end())
            for (const auto& [w, incs] : it->second) {
                if (!index.contains(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.contains(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) out.push_back(group);
    };
    for (const auto& [v, edges] : g)
        if (!index.contains(v)) visit(v);
    return out;
}

std::string Describe(const Graph& g, const std::vector<std::string>& group) {
    std::ostringstream os;
    const std::set<std::string> in(group.begin(), group.end());
    os << "folders in one cycle:";
    for (const std::string& f : group) os << ' ' << f;
    os << "\nincludes between them (break one direction: an interface in core/, an event, or a header moved down):\n";
    for (const std::string& from : group)
        for (const auto& [to, incs] : g.at(from))
            if (in.contains(to))
                for (const Include& i : incs) os << "  " << from << " -> " << to << ": " << i.file << " includes game/" << i.header << '\n';
    return os.str();
}

TEST(IncludeGraphTest, SubsystemFoldersFormNoCycle) {
    const std::vector<Source> sources = ReadSources();
    ASSERT_FALSE(sources.empty()) << "no sources under " << GameDir();
    std::set<std::pair<std::string, std::string>> allowedSeen;
    const Graph g = BuildGraph(sources, allowedSeen);
    for (const auto& group : Cycles(g)) ADD_FAILURE() << Describe(g, group);
    for (const AllowedInclude& a : kAllowed) {
        EXPECT_TRUE(allowedSeen.contains({a.file, a.header}))
            << "the allowed include " << a.file << " -> game/" << a.header << " is gone: remove its entry";
    }
}

TEST(IncludeGraphTest, OnlyTheMovementOwnerSwitchesThePlayersMovementParts) {
    // The controller by any of the names the player's code gives it, switched on or off.
    static const std::regex controllerSwitch(R"((\bcc|[cC]haracterController\w*|\bcontroller)\s*(->|\.)\s*SetEnabled\s*\()");
    static const std::regex gravityWrite(R"(\buseGravity\s*=[^=])");
    const std::string owner = "player/PlayerMovement.cpp";
    for (const Source& s : ReadSources()) {
        if (s.path == owner) continue;
        const bool gravityExcused =
            std::find(std::begin(kGravityOutsideThePlayer), std::end(kGravityOutsideThePlayer), s.path) != std::end(kGravityOutsideThePlayer);
        for (size_t i = 0; i < s.lines.size(); ++i) {
            const std::string& line = s.lines[i];
            EXPECT_FALSE(std::regex_search(line, controllerSwitch))
                << s.path << ':' << i + 1 << " switches the character controller; request a movement mode instead: " << line;
            if (!gravityExcused) {
                EXPECT_FALSE(std::regex_search(line, gravityWrite))
                    << s.path << ':' << i + 1 << " writes gravity; request a movement mode instead: " << line;
            }
        }
    }
}

}  // namespace
