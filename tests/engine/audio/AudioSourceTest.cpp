/*
 * Checks that an AudioSource plays for its clip's length in scaled game time, and that each play
 * lands in the AudioSystem with its flags. A second test feeds an AudioSystem directly, without an
 * engine, and compares its counts per clip with a std::map.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

using namespace oc;

TEST(AudioSource, PlaysForTheClipLengthInGameTimeAndRecordsEveryPlay) {
    Engine engine{EngineConfig{}};
    AudioClip horn;
    horn.name = "Horn";
    horn.length = 1.0f;
    AudioClip click;
    click.name = "Click";
    click.length = 0.2f;
    Object* o = engine.world().CreateObject("Car");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = &horn;
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // Nine steps make 0.9 s, short of the 1 s clip. The next step of 0.11 s passes the end by a
    // clear margin, so rounding cannot decide the result.
    for (int i = 0; i < 9; ++i) engine.Step(0.1);
    EXPECT_TRUE(src->isPlaying());
    engine.Step(0.11);
    EXPECT_FALSE(src->isPlaying());

    // Paused game time stretches the sound too.
    src->mute = true;
    // A muted play is still recorded, with its muted flag set.
    src->PlayOneShot(&click);
    engine.time().SetTimeScale(0.001);
    // At this scale one second advances the sound by at most 0.001 s of its 0.2 s.
    engine.Step(1.0);
    EXPECT_TRUE(src->isPlaying());
    engine.time().SetTimeScale(1);

    src->loop = true;
    src->mute = false;
    src->Play();
    engine.Run(5, 0.1);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->clip = nullptr;
    src->Play();  // nothing to play: ignored

    const AudioSystem& audio = AudioSystem::Of(engine);
    // Horn, the one-shot Click and the looping Horn. The Play without a clip adds no record, and
    // the assertion guards the indexes below.
    ASSERT_EQ(audio.playCount(), 3u);
    EXPECT_EQ(audio.playCount("Horn"), 2u);
    EXPECT_TRUE(audio.recent()[1].oneShot);
    EXPECT_TRUE(audio.recent()[1].muted);
    EXPECT_TRUE(audio.recent()[2].loop);
    EXPECT_EQ(audio.recent()[2].source, "Car");

    o->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

// The counts are kept records sorted by clip: clips first played in any order, more of them
// than the room made ahead, and a clear in between still count as a map would.
TEST(AudioSource, CountsEveryClipThroughKeptRecords) {
    AudioSystem audio;
    std::map<std::string, std::size_t> expected;
    std::uint32_t x = 12345;
    // More clip numbers than the prepared room, so the records have to grow.
    const std::size_t clips = AudioSystem::kClipRoom + 20;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 600; ++i) {
            // A fixed seed and unsigned wraparound give the same sequence on every run.
            x = x * 1664525u + 1013904223u;
            // The suffix goes on when x is divisible by 3, so "Clip7" and "Clip7WithALongerName"
            // can both occur and must be counted apart.
            const std::string clip = "Clip" + std::to_string((x >> 8) % clips) + (x % 3 ? "" : "WithALongerName");
            audio.Record(clip, "Source");
            ++expected[clip];
        }
        for (const auto& [clip, plays] : expected) EXPECT_EQ(audio.playCount(clip), plays) << clip;
        EXPECT_EQ(audio.playCount("NeverPlayed"), 0u);
        EXPECT_EQ(audio.playCount(), 600u);
        audio.Clear();
        // Names counted before the clear must read 0, and the second round then counts from there.
        for (const auto& [clip, plays] : expected) EXPECT_EQ(audio.playCount(clip), 0u) << clip;
        expected.clear();
    }
}
