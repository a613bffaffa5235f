#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "game/core/StagePause.h"

// Removed reasons leave their strings for the next ones: names of every length, more reasons
// than the room made ahead, and a clear in between must still read back in the order added.
TEST(StagePauseTest, ReasonsReadInOrderThroughReusedStrings) {
    oc::Time time;
    StagePause pause(time);
    pause.Add("QuestSelection");
    pause.Add("A reason named longer than any screen's own name");
    pause.Add("Background");
    pause.Remove("A reason named longer than any screen's own name");
    pause.Add("CharacterTrial");
    EXPECT_EQ(pause.Describe(), "QuestSelection, Background, CharacterTrial");
    EXPECT_DOUBLE_EQ(time.timeScale(), StagePause::kPausedTimeScale);

    std::string expected = "QuestSelection, Background, CharacterTrial";
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Screen number " + std::to_string(i) + " with a long name";
        pause.Add(name);
        expected += ", " + name;
    }
    pause.Remove("Background");
    pause.Remove("Background");  // not held: nothing changes
    expected.erase(expected.find("Background, "), std::string("Background, ").size());
    EXPECT_EQ(pause.Describe(), expected);

    pause.Clear();
    EXPECT_FALSE(pause.paused());
    EXPECT_DOUBLE_EQ(time.timeScale(), 1.0);
    pause.Add("Arrival");
    pause.Add("Screen number 3 with a long name");
    EXPECT_EQ(pause.Describe(), "Arrival, Screen number 3 with a long name");
    pause.Remove("Arrival");
    pause.Remove("Screen number 3 with a long name");
    EXPECT_EQ(pause.Describe(), "none");
    EXPECT_DOUBLE_EQ(time.timeScale(), 1.0);
}
