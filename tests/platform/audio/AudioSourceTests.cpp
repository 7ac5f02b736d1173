/*
 * Checks AudioSource together with a real Mixer and no sound device. Clips of one constant level
 * make a single mixed sample show the sum of all voices and their gains. RunFrames moves the
 * engine and the mixer on by the same step, MixedLevel reads one output frame, and
 * TakeStartedClips lists the clips started since it was last called. The tests cover restarting,
 * looping, one-shots, volumes, enabling, destruction and a change of the current mixer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine::audio {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kRate = 1000;

// A clip of constant samples at 1000 Hz, so one mixed output frame at 1000 Hz is one clip frame
// and its value shows the gain.
std::shared_ptr<const AudioClip> Tone(std::string name, float seconds, std::int16_t level = 16000) {
    // Rounds to whole frames so that float error cannot cost one: 0.25 s gives 250 frames.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
    return std::make_shared<AudioClip>(std::move(name), 1, kRate,
                                       std::vector<std::int16_t>(frames, level));
}

// The mixer is declared before the engine so it outlives the components the engine destroys.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::SetEcho(false);
        // The listener's volume and the log echo are shared by the whole process. Volume is set
        // back both before and after each test, so one that changes it cannot affect the next.
        AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        AudioListener::SetVolume(1.0f);
        core::Log::SetEcho(true);
    }

    AudioSource* NewSource(const char* name = "Speaker") {
        return core::GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // Frames of the engine with the mixer advanced alongside, as the headless backend does.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            m_engine.Frame(kStep);
            m_mixer.Advance(kStep);
        }
    }
    // The left channel of the next mixed frame (without advancing further than one frame).
    int MixedLevel() {
        // Two values are one stereo frame. Mixing it also moves the voices on by that frame, 1 ms
        // at 1000 Hz.
        std::array<std::int16_t, 2> out{};
        m_mixer.Mix(out, kRate);
        return out[0];
    }

    Mixer m_mixer;
    core::Engine m_engine;
};

TEST_F(AudioSourceTest, PlayStartsTheClipOnTheCurrentMixerUntilItEnds) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("chime", 0.5f));
    source->Play();
    EXPECT_EQ(m_mixer.TakeStartedClips(), std::vector<std::string>{"chime"});
    EXPECT_TRUE(source->isPlaying());
    RunFrames(15);  // a quarter second
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    // 31 frames in all are about 0.517 s, just past the end of the 0.5 s clip.
    RunFrames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndStopSilences) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("chime", 0.5f));
    source->Play();
    RunFrames(12);
    source->Play();
    EXPECT_EQ(m_mixer.TakeStartedClips(), (std::vector<std::string>{"chime", "chime"}));
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
    EXPECT_NEAR(MixedLevel(), 16000, 2);  // one voice only, not two summed
    RunFrames(24);                        // 0.6 s after the first start, 0.4 s after the restart
    EXPECT_TRUE(source->isPlaying());
    // The tolerance of 2 ms leaves room for the frame that MixedLevel took after the restart.
    EXPECT_NEAR(source->time(), 0.4f, 2e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(MixedLevel(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndItsTimeWraps) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("loop", 0.25f));
    source->SetLoop(true);
    source->Play();
    RunFrames(36);  // 0.6 s: two and a half rounds
    EXPECT_TRUE(source->isPlaying());
    // 0.6 s less two full rounds of 0.25 s leaves 0.1 s.
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    EXPECT_NEAR(MixedLevel(), 16000, 2);
    // Switching the loop off applies to the next Play: that one ends with its clip.
    source->SetLoop(false);
    source->Play();
    // 16 frames are about 0.267 s, enough to pass the end of the 0.25 s clip once.
    RunFrames(16);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopWithIt) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("music", 1.0f, 8000));
    source->Play();
    source->PlayOneShot(Tone("pop", 0.1f, 4000), 0.5f);
    source->PlayOneShot(Tone("pop", 0.1f, 4000));
    // A null clip is ignored: it adds no voice and no entry to the started clips.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(m_mixer.TakeStartedClips(), (std::vector<std::string>{"music", "pop", "pop"}));
    // The one-shot's own volume scales only that voice: 4000 at 0.5 adds 2000, and the second adds
    // its full 4000.
    EXPECT_NEAR(MixedLevel(), 8000 + 2000 + 4000, 3);
    // Restarting the clip leaves the one-shots sounding.
    source->Play();
    EXPECT_NEAR(MixedLevel(), 8000 + 2000 + 4000, 3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(MixedLevel(), 0);

    // A one-shot alone counts as playing until it ends.
    source->PlayOneShot(Tone("pop", 0.1f));
    EXPECT_TRUE(source->isPlaying());
    // The time follows the source's clip only, so it stays 0 while just a one-shot sounds.
    EXPECT_EQ(source->time(), 0.0f);
    RunFrames(7);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndTheListenerScaleEveryVoiceAtOnce) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("music", 1.0f, 16000));
    source->Play();
    source->PlayOneShot(Tone("pop", 1.0f, 8000), 0.5f);
    EXPECT_NEAR(MixedLevel(), 16000 + 4000, 3);
    // Applies to voices that are already sounding, and multiplies with the one-shot's own volume:
    // 16000 * 0.5 + 8000 * 0.5 * 0.5 = 10000.
    source->SetVolume(0.5f);
    EXPECT_NEAR(MixedLevel(), 8000 + 2000, 3);
    source->SetVolume(7.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // NaN is neither stored nor turned into 0; the volume keeps its last value.
    source->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetMute(true);
    EXPECT_EQ(MixedLevel(), 0);
    // Muting only silences the voices; they still count as playing.
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    AudioListener::SetVolume(0.25f);
    EXPECT_NEAR(MixedLevel(), (16000 + 4000) / 4, 3);
    // Negative listener volumes are clamped to 0.
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(MixedLevel(), 0);
}

TEST_F(AudioSourceTest, ListenerVolumeReachesAMixerCreatedAfterIt) {
    // The volume is set before the second mixer exists, so that mixer must pick it up by itself.
    // Being the newest, it is also the current one, which is why the source plays there and not on
    // m_mixer.
    AudioListener::SetVolume(0.5f);
    Mixer later;
    AudioSource* source = NewSource();
    source->SetClip(Tone("music", 1.0f, 16000));
    source->Play();
    std::array<std::int16_t, 2> out{};
    later.Mix(out, kRate);
    EXPECT_NEAR(out[0], 8000, 2);
    source->Stop();
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource* source = nullptr;
    {
        // The scope holds back the start until it closes, when the clip and the loop flag are set.
        // That is why nothing has started inside it and "theme" has right after it.
        core::ConstructionScope scope;
        source = NewSource();
        source->SetClip(Tone("theme", 1.0f));
        source->SetLoop(true);
        EXPECT_TRUE(m_mixer.TakeStartedClips().empty());
    }
    EXPECT_EQ(m_mixer.TakeStartedClips(), std::vector<std::string>{"theme"});
    EXPECT_TRUE(source->isPlaying());

    struct Case {
        const char* what;
        void (*off)(AudioSource*);
        void (*on)(AudioSource*);
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); },
         [](AudioSource* s) { s->SetEnabled(true); }},
        {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); },
         [](AudioSource* s) { s->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        // The one-shot shows that disabling stops every voice of the source, while enabling brings
        // back only the clip. The started list is emptied first, so that it then holds nothing but
        // that restart.
        source->PlayOneShot(Tone("pop", 1.0f));
        m_mixer.TakeStartedClips();
        c.off(source);
        EXPECT_FALSE(source->isPlaying()) << c.what;
        EXPECT_EQ(MixedLevel(), 0) << c.what;
        c.on(source);
        EXPECT_EQ(m_mixer.TakeStartedClips(), std::vector<std::string>{"theme"}) << c.what;
        EXPECT_TRUE(source->isPlaying()) << c.what;
    }

    // Without playOnAwake, becoming enabled plays nothing.
    source->playOnAwake = false;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceOrItsObjectStopsItsVoices) {
    AudioSource* onObject = NewSource("A");
    AudioSource* alone = NewSource("B");
    // Both sources add 1000 for the clip and 1000 for the one-shot, 4000 together. All of them
    // last far longer than the test, so the silence at the end can only come from the destruction.
    for (AudioSource* s : {onObject, alone}) {
        s->SetClip(Tone("music", 2.0f, 1000));
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(Tone("pop", 2.0f, 1000));
    }
    EXPECT_NEAR(MixedLevel(), 4000, 3);
    core::Object::Destroy(onObject->gameObject());
    // Destroys only the component and leaves its object, the other way a source can go. The frame
    // that follows lets both removals take effect.
    core::Object::Destroy(alone);
    RunFrames(1);
    EXPECT_EQ(MixedLevel(), 0);
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayWithALogLine) {
    AudioSource* source = NewSource("Quiet");
    source->SetClip(Tone("music", 1.0f));
    source->SetEnabled(false);
    core::LogCapture capture;
    source->Play();
    source->PlayOneShot(Tone("pop", 1.0f));
    // One line for each refused call, naming the source's object.
    EXPECT_EQ(capture.Count("Quiet"), 2u);
    EXPECT_TRUE(m_mixer.TakeStartedClips().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VoicesOnAMixerThatIsNoLongerCurrentAreLeftAlone) {
    AudioSource* source = NewSource();
    source->SetClip(Tone("old", 1.0f));
    source->Play();
    {
        // The new mixer numbers its voices from 1 as well: a stop through the source must not
        // reach the voice that happens to share the old one's number.
        Mixer newer;
        // Played straight on the mixer, so this voice belongs to no source. Neither the Stop nor
        // the volume of 0 below may touch it, and it must still mix at 16000.
        const Mixer::VoiceId other = newer.Play(Tone("other", 1.0f), 1.0f, false);
        EXPECT_FALSE(source->isPlaying());
        source->Stop();
        source->SetVolume(0.0f);
        EXPECT_TRUE(newer.IsPlaying(other));
        std::array<std::int16_t, 2> out{};
        newer.Mix(out, kRate);
        EXPECT_NEAR(out[0], 16000, 2);
        // Playing again goes to the mixer that is current now.
        source->SetVolume(1.0f);
        source->Play();
        EXPECT_EQ(newer.TakeStartedClips(), (std::vector<std::string>{"other", "old"}));
        source->Stop();
    }
    // The mixer of the last voice is gone by now, and the source must still answer.
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSourceWithoutMixer, PlaysNothingAndDoesNotFail) {
    // Does not use the fixture, because that would bring a mixer of its own. The check below makes
    // sure that no mixer from another test is still current.
    core::Engine engine;
    ASSERT_EQ(Mixer::Current(), nullptr);
    auto* source = core::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone("music", 1.0f));
    source->Play();
    source->PlayOneShot(Tone("pop", 1.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    source->Stop();
}

}  // namespace
}  // namespace engine::audio
