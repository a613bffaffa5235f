/*
 * Checks which recorded plays ToneAudio turns into tones. Sources in an engine world play a clip,
 * Update collects the plays, and tonesQueued is a running total that the test compares after each
 * call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "apps/client/ToneAudio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace {

TEST(ToneAudioTest, EveryRecordedPlayBecomesAToneButMusicAndMutedSourcesStaySilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    oc::Engine engine;
    overcity::client::ToneAudio tones;
    ASSERT_TRUE(tones.Init());
    oc::AudioClip click;
    click.name = "Click";
    click.length = 0.1f;
    auto* music = engine.world().CreateObject("music")->AddComponent<oc::AudioSource>();
    music->clip = &click;
    music->loop = true;
    music->Play();
    auto* muted = engine.world().CreateObject("muted")->AddComponent<oc::AudioSource>();
    muted->mute = true;
    muted->PlayOneShot(&click);
    tones.Update(engine);
    // Silent sources are checked before any audible one exists, so a tone from either would show
    // as a count above 0.
    EXPECT_EQ(tones.tonesQueued(), 0);
    auto* fx = engine.world().CreateObject("fx")->AddComponent<oc::AudioSource>();
    fx->PlayOneShot(&click);
    fx->PlayOneShot(&click);
    tones.Update(engine);
    EXPECT_EQ(tones.tonesQueued(), 2);
    // Nothing new was played, so a third update must not collect the same two plays again.
    tones.Update(engine);
    EXPECT_EQ(tones.tonesQueued(), 2) << "each play sounds once";
}

}  // namespace
