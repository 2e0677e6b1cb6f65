// The record-only clip player: a clip plays for its length over its speed, a loop until stopped, and
// the clip played last stays readable after it ends.

#include "engine/render/Animation.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AnimationClips : public engine::testing::EngineTest {};

TEST_F(AnimationClips, AClipPlaysForItsLengthOverItsSpeed) {
    auto* animation = GameObject::Create("Gate")->AddComponent<Animation>();
    animation->AddClip("Open", 0.5f);
    animation->AddClip("Idle", 1, true);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->lastPlayed().empty());
    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(animation->lastPlayed().empty());

    ASSERT_TRUE(animation->Play("Open"));
    StepFrames(31);
    EXPECT_TRUE(animation->IsPlaying("Open"));
    StepFrames(1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->lastPlayed(), "Open");

    // Twice as fast: half the frames.
    animation->SetSpeed("Open", 2);
    animation->Play("Open");
    StepFrames(16);
    EXPECT_FALSE(animation->isPlaying());

    animation->Play("Idle");
    StepSeconds(3);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FALSE(animation->IsPlaying("Open"));
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->lastPlayed(), "Idle");
    EXPECT_EQ(animation->Length("Open"), 0.5f);
    EXPECT_EQ(animation->Length("Missing"), 0.0f);
}

} // namespace
