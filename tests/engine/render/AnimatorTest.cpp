// The record-only animator keeps the last state and parameters and a bounded log of the calls.

#include "engine/render/Animator.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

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
    // Six calls change state, five sets or plays and one ResetTrigger. The getters in between
    // leave no entry.
    ASSERT_EQ(animator->log().size(), 6u);
    EXPECT_EQ(animator->log().front(), "Play Idle");
    EXPECT_EQ(animator->log()[1], "SetBool Grounded true");

    for (int i = 0; i < 300; ++i)
        animator->Play("Walk" + std::to_string(i));
    // The log is bounded, so the six earlier entries are pushed out along with the first walks.
    EXPECT_EQ(animator->log().size(), Animator::kLogCapacity);
    EXPECT_EQ(animator->log().back(), "Play Walk299");
    // The names end in different numbers, so Count matches on part of an entry. A result equal to
    // the capacity means no other entry is left.
    EXPECT_EQ(animator->Count("Play Walk"), int(Animator::kLogCapacity));
}

TEST_F(AnimatorRecord, AFullLogDropsTheOldestKeepsOrderAndLogsWithoutAllocating) {
    auto* animator = GameObject::Create("Model")->AddComponent<Animator>();
    for (int i = 0; i < 300; ++i)
        animator->SetFloat("HorizontalSpeed", float(i));
    const AnimatorLog& log = animator->log();
    ASSERT_EQ(log.size(), Animator::kLogCapacity);
    // The log keeps the newest 256 entries, so after values 0 to 299 the oldest one left is 300 -
    // 256 = 44.
    EXPECT_EQ(log.front(), "SetFloat HorizontalSpeed 44");
    EXPECT_EQ(log[1], "SetFloat HorizontalSpeed 45");
    EXPECT_EQ(*log.rbegin(), "SetFloat HorizontalSpeed 299");
    // Copying through the iterators checks that a walk still runs from oldest to newest once
    // entries have been dropped.
    std::vector<std::string> oldestFirst(log.begin(), log.end());
    ASSERT_EQ(oldestFirst.size(), Animator::kLogCapacity);
    EXPECT_EQ(oldestFirst.back(), log.back());
    EXPECT_EQ(log.end() - log.begin(), ptrdiff_t(Animator::kLogCapacity));

    // A presentation setting its parameters every frame, state names and all (a new name makes its
    // key once).
    animator->SetBool("IsGrounded", true);
    // Counting starts only now, with the log full and both parameter names already known, so a
    // first-use allocation does not spoil the zero expected below.
    zuri::testing::AllocationScope steady;
    for (int frame = 0; frame < 600; ++frame) {
        animator->SetFloat("HorizontalSpeed", float(frame) * 0.37f);
        animator->SetBool("IsGrounded", frame % 2 == 0);
        animator->Play(frame % 2 ? "Locomotion Walk" : "Locomotion Idle");
    }
    EXPECT_EQ(steady.count(), 0);
    // The last frame is 599, which is odd, hence Walk.
    EXPECT_EQ(log.back(), "Play Locomotion Walk");

    animator->ClearLog();
    // The reference taken before the loop still shows the live log after clearing.
    EXPECT_TRUE(log.empty());
    animator->SetTrigger("Jump");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.front(), "SetTrigger Jump");
}

} // namespace
