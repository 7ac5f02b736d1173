/*
 * Checks how Mixer sums, ends, records and silences voices by feeding it constant clips, so that
 * an expected sample is plain arithmetic. The clips are built at rate 100 and mixed at that same
 * rate, which keeps output frames and clip frames in step. The output vectors hold interleaved
 * stereo, two samples to a frame.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

namespace engine::audio {
namespace {

// A mono clip at 100 frames a second, so 50 frames last 0.5 seconds.
std::shared_ptr<AudioClip> Constant(const std::string& name, std::int16_t value, int frames) {
    return std::make_shared<AudioClip>(name, 1, 100, std::vector<std::int16_t>(frames, value));
}

TEST(Mixer, SumsVoicesWithTheirVolumesAndClips) {
    Mixer mixer;
    mixer.Play(Constant("a", 8000, 10), 1.0f, false);
    mixer.Play(Constant("b", 8000, 10), 0.5f, false);
    mixer.Play(Constant("loud", 32000, 10), 1.0f, false);
    std::vector<std::int16_t> out(4);
    mixer.Mix(out, 100);
    // 8000 + 4000 + 32000 clips at full scale.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
}

TEST(Mixer, AOneShotEndsWithItsClipAndALoopWraps) {
    Mixer mixer;
    const auto shot = mixer.Play(Constant("shot", 1000, 3), 1.0f, false);
    const auto loop = mixer.Play(Constant("loop", 2000, 3), 1.0f, true);
    // Five stereo frames outlast the three-frame clips; out[2 * 3] is the first sample of frame 3.
    std::vector<std::int16_t> out(2 * 5);
    mixer.Mix(out, 100);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // Frames 0-2 carry both voices, frames 3-4 only the loop, which started over.
    EXPECT_NEAR(out[0], 3000, 1);
    EXPECT_NEAR(out[2 * 3], 2000, 1);
    EXPECT_NEAR(out[2 * 4 + 1], 2000, 1);
}

TEST(Mixer, RecordsEveryStartAndAdvanceEndsOneShots) {
    Mixer mixer;
    const auto shot = mixer.Play(Constant("Click", 1, 50), 1.0f, false);  // half a second
    mixer.Play(Constant("Music", 1, 50), 1.0f, true);
    // A null clip is accepted but leaves no entry in the list of started clips.
    mixer.Play(nullptr, 1.0f, false);
    EXPECT_EQ(mixer.TakeStartedClips(), (std::vector<std::string>{"Click", "Music"}));
    EXPECT_TRUE(mixer.TakeStartedClips().empty());
    mixer.Advance(0.4);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    // 0.4 + 0.2 = 0.6 seconds passes the clip's 0.5, so the position must carry over between
    // calls.
    mixer.Advance(0.2);
    EXPECT_FALSE(mixer.IsPlaying(shot));
}

TEST(Mixer, MasterVolumeZeroSilencesAndStopEndsAVoice) {
    Mixer mixer;
    const auto voice = mixer.Play(Constant("a", 8000, 10), 1.0f, true);
    mixer.SetMasterVolume(0.0f);
    // Filled with 7 so that the zeros below prove Mix wrote the silence.
    std::vector<std::int16_t> out(4, 7);
    mixer.Mix(out, 100);
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 0, 0}));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(Mixer::Current(), &mixer);
}

}  // namespace
}  // namespace engine::audio
