/*
 * Checks the helpers that gameplay code shares: the particle pool, the material cache, the sound,
 * music and haptics front end, and the recycler that clears distant pedestrians and vehicles. The
 * tests run on the profile fixture and advance the engine by 1/60 s frames, because pooling and
 * recycling happen over time and not in the call that starts them. Settings are read from the same
 * prefs that the profile updates, so their order relative to each call matters.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraMaterialManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/IRecyclable.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/Services.h"
#include "ProfileFixture.h"

namespace {

using SharedManagersTest = ProfileTest;

TEST_F(SharedManagersTest, AnEffectGoesBackToItsPoolOnlyAfterItsParticlesEnd) {
    EnterStage();
    SimpleParticleManager* pool = SimpleParticleManager::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(pool->sparkFX);
    ParticleElement* fx = pool->Get(*pool->sparkFX);
    EXPECT_EQ(fx->object().name(), pool->sparkFX->object().name()) << "copies keep the template's name";
    EXPECT_TRUE(fx->particles()->isPlaying());
    Step(30);  // 0.5 s: emission (0.4 s) over, particles (0.6 s more) still alive
    EXPECT_TRUE(fx->object().activeSelf());
    // 70 frames in all, or 1.17 s, which is past the 1.0 s at which the last particle can end (0.4
    // s of emission plus 0.6 s of life).
    Step(40);
    EXPECT_FALSE(fx->object().activeSelf());
    // The pool files copies under their object name. A copy renamed on instantiation would be
    // filed where a lookup by the template's name does not find it.
    EXPECT_EQ(pool->cachedParticle[fx->object().name()].size(), 1u);
    EXPECT_EQ(pool->Get(*pool->sparkFX), fx) << "reused, not instantiated again";
}

TEST_F(SharedManagersTest, MaterialVariantsAreSharedPerBaseAndColour) {
    EnterStage();
    auto* base = engine_.assets().Find<oc::Material>("SkyDay");
    ExtraMaterialManager* m = ExtraMaterialManager::Instance();
    oc::Material* red = m->GetColorMat(base, {1, 0, 0, 1});
    // The same pointer is expected, not just an equal material: callers with one base and colour
    // share a single instance, so changing it would change it for all of them.
    EXPECT_EQ(m->GetColorMat(base, {1, 0, 0, 1}), red);
    EXPECT_NE(m->GetColorMat(base, {0, 1, 0, 1}), red);
    EXPECT_EQ(red->name, "modifiedMat");
    EXPECT_EQ(red->GetColor("_BaseColor"), (oc::Color{1, 0, 0, 1}));
    EXPECT_NE(base->GetColor("_BaseColor"), red->GetColor("_BaseColor")) << "the base is untouched";
}

TEST_F(SharedManagersTest, SoundsMusicAndHapticsFollowTheirSettings) {
    engine_.prefs().SetInt("SFX", 0);
    engine_.prefs().SetInt("music", 0);
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    Step();
    auto& heard = oc::AudioSystem::Of(engine_);
    EXPECT_FALSE(audio->music->isPlaying());
    audio->PlaySound(audio->buttonClickAudio);
    oc::AudioSource* own = engine_.world().CreateObject("src")->AddComponent<oc::AudioSource>();
    // The last argument forces playback over a busy source, but it does not override the SFX
    // setting: with SFX at 0 the clip is not counted as played.
    audio->PlaySound(audio->buySuccessAudio, own, true);
    EXPECT_EQ(heard.playCount("ButtonClick"), 0u);
    EXPECT_EQ(heard.playCount("BuySuccess"), 0u);

    // Goes through the profile rather than straight to the prefs, and the very next sound is heard
    // without a frame in between.
    Profile().UpdatePrefValue("SFX", 1);
    audio->PlaySound(audio->buttonClickAudio);
    EXPECT_EQ(heard.playCount("ButtonClick"), 1u);
    audio->PlaySound(audio->buySuccessAudio, own, false);
    // BuySuccess was started on this source just before and no frame has passed, so it is still
    // playing and the unforced clip is refused.
    audio->PlaySound(audio->buyFailedAudio, own, false);  // busy, not forced
    EXPECT_EQ(own->clip->name, "BuySuccess");
    audio->PlaySound(audio->buyFailedAudio, own, true);
    EXPECT_EQ(own->clip->name, "BuyFailed");

    audio->ChangeMusic(engine_.assets().Find<oc::AudioClip>("MusicFlight"));
    EXPECT_TRUE(audio->music->isPlaying()) << "a music change plays whatever the setting";
    // Silences the track that the change started, so that the next check can only pass if
    // switching the setting on starts the music.
    audio->music->Stop();
    Profile().UpdatePrefValue("music", 1);
    EXPECT_TRUE(audio->music->isPlaying());

    auto* haptics = oc::Services::Instance().localHaptics();
    audio->DoHaptic(oc::HapticType::MediumImpact);
    // Written to the prefs directly: the setting is looked up when a haptic is requested. The
    // medium pulse before it counts, the heavy one after it does not.
    engine_.prefs().SetInt("Vibration", 0);
    audio->DoHaptic(oc::HapticType::HeavyImpact);
    EXPECT_EQ(haptics->pulses().size(), 1u);
}

// A pedestrian or vehicle controller as the recycler sees it.
class FakePopulation : public oc::Component, public IRecyclable {
    OC_COMPONENT(FakePopulation)
public:
    bool vehicle = false, dead = false;
    // The returned counter stands in for a spawner, so a test can tell a return from a
    // destruction.
    int status = kStatusAI, returned = 0;
    bool IsVehicle() const override { return vehicle; }
    int VehicleStatus() const override { return status; }
    bool IsDead() const override { return dead; }
    void ReturnToSpawner() override { ++returned; }
};

TEST_F(SharedManagersTest, TheRecyclerParksFarUnseenPedestriansAndDestroysTheDead) {
    EnterStage();
    // Left at the origin with its default rotation, it looks along +z. Cases with a negative z are
    // therefore behind it, and z = 300 is in view.
    oc::Object* camObject = engine_.world().CreateObject("cam");
    camObject->AddComponent<oc::Camera>();
    struct Case {
        bool vehicle, dead;
        int status;
        oc::Vec3 at;
        bool expectReturned, expectDestroyed;
    };
    const Case cases[] = {
        {false, false, 2, {0, 0, -400}, true, false},   // far behind the camera: parked
        {false, true, 2, {0, 0, -400}, false, true},    // dead: destroyed
        {true, false, 2, {0, 0, -400}, true, false},    // AI traffic: back to the cache
        {true, false, 3, {0, 0, -400}, false, true},    // the player's car: destroyed
        {false, false, 2, {0, 0, 300}, false, false},   // far but in sight: kept
        {false, false, 2, {0, 0, -100}, false, false},  // near: kept
    };
    for (const auto& c : cases) {
        oc::Object* o = engine_.world().CreateObject("walker");
        auto* body = o->AddComponent<oc::Renderer>();
        auto* pop = o->AddComponent<FakePopulation>();
        pop->vehicle = c.vehicle;
        pop->dead = c.dead;
        pop->status = c.status;
        auto* r = o->AddComponent<DestroyGameObject>();
        r->myRoot = o;
        r->myBody = body;
        o->transform().SetPosition(c.at);
        // Both references turn null when the object is destroyed. The raw pointers would dangle,
        // so o is used below only where ref still holds.
        oc::Ref<oc::Object> ref(o);
        const oc::Ref<FakePopulation> popRef(pop);
        // 70 frames are about 1.17 s.
        Step(70);  // more than one check interval
        // A destroyed one is gone with its counter: it was not returned.
        EXPECT_EQ(popRef && popRef->returned > 0, c.expectReturned) << c.at.z << " vehicle " << c.vehicle;
        EXPECT_EQ(!ref, c.expectDestroyed) << c.at.z << " vehicle " << c.vehicle;
        // Only a returned pedestrian is checked against the parking spot. For a vehicle the call
        // to ReturnToSpawner is all that is expected here.
        if (ref && c.expectReturned && !c.vehicle) {
            EXPECT_EQ(o->transform().position(), DestroyGameObject::kParking);
        }
        if (ref) engine_.world().Destroy(o);
        // Destroy takes effect during a step, so this frame clears the walker before the next case
        // creates its own.
        Step();
    }
}

}  // namespace

OC_REGISTER_COMPONENT(FakePopulation)
