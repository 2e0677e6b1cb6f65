/*
 * Checks what reaches the audio backend when nodes and the static helpers play a clip: how often,
 * in which frame, and at what pitch and volume. The fixture puts a recording backend into the
 * mixer, renders a short clip and builds nodes on demand. Tests then play, step time and read the
 * "play" records back. The mixer owns the backend, so the fixture's pointer to it is good only
 * while that backend stays in use.
 */
#include "DrumelRunTime/AudioNode.h"
#include "DrumelRunTime/Audio.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/RisingPitch.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SynthCue.h"
#include "engine/audio/TrackPlayer.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::audio;

namespace {

class AudioNodeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move below, which leaves the unique_ptr empty.
        recorder = backend.get();
        AudioMixer::Get().UseBackend(std::move(backend));
        SynthCue cue;
        cue.length = 0.1f;
        clip = cue.Render("tick");
    }
    AudioNode* MakeNode(bool rising) {
        GameObject* object = GameObject::Create("node");
        object->AddComponent<AudioSource>()->playOnAwake = false;
        // Added before the node, so the pitch component is already there whenever the node looks
        // for it.
        if (rising)
            object->AddComponent<RisingPitch>();
        AudioNode* node = object->AddComponent<AudioNode>();
        node->audioClip = clip;
        StepFrames(1); // Start
        // Drops whatever was recorded during set-up, so index 0 in Plays() is the test's own first
        // play.
        recorder->Clear();
        return node;
    }
    std::vector<AudioRecord> Plays() const {
        std::vector<AudioRecord> out;
        for (const auto& record : recorder->records())
            if (record.event == "play")
                out.push_back(record);
        return out;
    }
    RecordingAudioBackend* recorder = nullptr;
    std::shared_ptr<AudioClip> clip;
};

// The first play sounds at 1.0 and each one 0.2 s later is 0.1 higher, up to 1.4. After 1.5 s of
// quiet the sixth is back at 1.0.
TEST_F(AudioNodeTest, PitchRisesWithQuickPlaysFallsBackAfterQuietAndStopsAtTheTop) {
    AudioNode* node = MakeNode(true);
    for (int i = 0; i < 5; ++i) {
        node->Play();
        StepSeconds(0.2);
    }
    StepSeconds(1.5);
    node->Play();
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 6u);
    const float expected[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.0f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(plays[i].pitch, expected[i], 1e-5f) << i;

    RisingPitch* rising = node->GetComponent<RisingPitch>();
    // Twenty steps of 0.1 would add 2.0 and take the pitch close to 3, so a result of 2.0 shows
    // the upper limit.
    for (int i = 0; i < 20; ++i)
        rising->NewPitch();
    EXPECT_NEAR(rising->pitch, 2.0f, 1e-6f);
}

TEST_F(AudioNodeTest, FallBackRunsOnUnscaledTime) {
    AudioNode* node = MakeNode(true);
    node->Play();
    // With scaled time stopped, only a timer on unscaled time can bring the pitch back.
    Time::SetTimeScale(0);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(node->GetComponent<RisingPitch>()->pitch, 1.0f);
}

// A gap of 0.5 s is 32 frames, so plays fall at 32 and 64 and none at the call itself. The stop at
// 1.2 s comes before the third, due at frame 96.
TEST_F(AudioNodeTest, RepeatPlaysOneGapAfterTheCallUntilStopped) {
    AudioNode* node = MakeNode(true);
    const int64_t start = Time::frameCount();
    node->Play(0.5f);
    StepSeconds(1.2);
    node->Stop();
    StepSeconds(1.0);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(double(plays[0].frame - start), 32, 1);
    EXPECT_NEAR(double(plays[1].frame - start), 64, 1);
    EXPECT_FLOAT_EQ(node->GetComponent<RisingPitch>()->pitch, 1.0f);
}

TEST_F(AudioNodeTest, NodeWithoutRisingPitchPlaysAtPitchOneAndSfxVolume) {
    TrackPlayer::Get().SetTrackVolume(AudioTrack::Sfx, 0.5f);
    AudioNode* node = MakeNode(false);
    node->Play();
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
}

TEST_F(AudioNodeTest, SingletonAndTrackHelpersPlay) {
    AudioSource* one = Audio::Play(clip);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->isPlaying());
    EXPECT_EQ(Audio::Play(clip), one);

    // A muted track must not mute the source that PlaySFX returns, as the check on its own flag
    // shows.
    TrackPlayer::Get().SetTrackMute(AudioTrack::Sfx, true);
    AudioSource* sfx = GameUtil::PlaySFX(clip);
    ASSERT_NE(sfx, nullptr);
    EXPECT_FALSE(sfx->mute);
    AudioSource* music = GameUtil::PlayBGM(clip);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    AudioSource* first = GameUtil::PlayUI(clip);
    AudioSource* second = GameUtil::PlayUI(clip);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isPlaying());
    // Both calls may return the same source. Only when they differ can the first be expected to
    // have stopped.
    if (first != second) {
        EXPECT_FALSE(first->isPlaying());
    }
    EXPECT_EQ(GameUtil::PlaySFX(nullptr), nullptr);
}

} // namespace
