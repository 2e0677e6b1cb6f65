// The record-only animator keeps the last state and parameters and a bounded log of the calls.

#include "engine/render/Animator.h"
#include "support/EngineTest.h"

#include <string>

using namespace engine;

namespace {

class AnimatorRecord : public engine::testing::EngineTest {};

TEST_F(AnimatorRecord, KeepsStateParametersAndTheLastCallsInOrder) {
    auto* animator = GameObject::Create("Model")->AddComponent<Animator>();
    animator->Play("Idle");
    animator->SetBool("Grounded", true);
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Emoji", 3);
    animator->SetTrigger("Jump");
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FALSE(animator->GetBool("Unset"));
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Emoji"), 3);
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    ASSERT_EQ(animator->log().size(), 6u);
    EXPECT_EQ(animator->log().front(), "Play Idle");
    EXPECT_EQ(animator->log()[1], "SetBool Grounded true");

    for (int i = 0; i < 300; ++i)
        animator->Play("Walk" + std::to_string(i));
    EXPECT_EQ(animator->log().size(), Animator::kLogCapacity);
    EXPECT_EQ(animator->log().back(), "Play Walk299");
    EXPECT_EQ(animator->Count("Play Walk"), int(Animator::kLogCapacity));
}

} // namespace
