/*
 * Builds short chains of dummy tweens and checks where each item lands on the time line, mostly by
 * reading its delay straight after the chain is built, before a frame is stepped. Where the order
 * of events matters, the test steps the fixture's 1/64 s clock and compares frame numbers, so one
 * second is 64 frames. The later tests cover ids and cancelling, the limit of the record pool, the
 * separate SequenceTween class and the jump helper.
 */
#include "support/EngineTest.h"

#include "tween/SequenceTween.h"
#include "tween/TweenExt.h"
#include "tween/TweenSeq.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"

#include <vector>

using engine::GameObject;
using engine::TweenEngine;

namespace {

// The items run a value from 0 to 1 that nothing reads; their length alone matters. The object is
// created after the base SetUp because that call resets the static state and makes the engine.
class Sequences : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::testing::EngineTest::SetUp();
        go = GameObject::Create("seq");
    }
    engine::Tween& Item(float seconds) { return TweenEngine::Get().Value(go, 0.0f, 1.0f, seconds); }
    GameObject* go = nullptr;
};

// Lengths are picked so that a wrong anchor gives a different number. In the first block c starts
// at 1, where a ends, although b runs until 3, and d follows c at 1 + 2 = 3.
TEST_F(Sequences, AppendJoinInsertGapsAndSectionsPlaceItemsByTheirDelays) {
    {
        engine::Tween& a = Item(1);
        engine::Tween& b = Item(3);
        engine::Tween& c = Item(2);
        engine::Tween& d = Item(1);
        TweenSeq::Create().append(a).join(b).append(c).append(d);
        EXPECT_EQ(a.delay(), 0.0f);
        EXPECT_EQ(b.delay(), 0.0f);
        EXPECT_EQ(c.delay(), 1.0f) << "after A, not after B";
        EXPECT_EQ(d.delay(), 3.0f);
    }
    {
        engine::Tween& a = Item(1);
        engine::Tween& b = Item(3);
        engine::Tween& c = Item(1);
        TweenSeq::Create().append(a).append(2.0f).join(b).append(c);
        EXPECT_EQ(b.delay(), 0.0f);
        EXPECT_EQ(c.delay(), 1.0f) << "a join drops the gap";
    }
    {
        engine::Tween& a = Item(1);
        engine::Tween& b = Item(3);
        engine::Tween& c = Item(1);
        // The section opens at 1 and counts as 2 s long, so c lands at 1 + 2 = 3 even though the
        // joined b runs on until 4.
        TweenSeq::Create().append(a).appendSection(2.0f).join(b).append(c);
        EXPECT_EQ(b.delay(), 1.0f) << "starts with the section";
        EXPECT_EQ(c.delay(), 3.0f);
    }
    {
        engine::Tween& a = Item(1);
        engine::Tween& b = Item(3);
        engine::Tween& c = Item(1);
        // The inserted b starts where a ends, at 1, and c lands at 3 while b still runs until 4.
        TweenSeq::Create().append(a).insert(b).append(c);
        EXPECT_EQ(b.delay(), 1.0f);
        EXPECT_EQ(c.delay(), 3.0f);
    }
    {
        engine::Tween& a = Item(1);
        engine::Tween& b = Item(2);
        engine::Tween& c = Item(1);
        TweenSeq::Create().join(a).join(b).append(c);
        EXPECT_EQ(a.delay(), 0.0f);
        EXPECT_EQ(b.delay(), 0.0f);
        EXPECT_EQ(c.delay(), 0.0f) << "only joins: everything starts at 0";
    }
    {
        engine::Tween& a = Item(1);
        engine::Tween& c = Item(2);
        TweenSeq& chain = TweenSeq::Create().append(a).append(c);
        // Scaling comes after the appends, so it has to stretch items already placed: c moves from
        // 1 to 2 and its length grows from 2 to 4.
        chain.setScale(2.0f);
        EXPECT_EQ(a.time(), 2.0f);
        EXPECT_EQ(c.delay(), 2.0f);
        EXPECT_EQ(c.time(), 4.0f);
        EXPECT_EQ(chain.timeScale, 2.0f);
    }
}

TEST_F(Sequences, AnAppendedCallbackRunsWhenTheNextItemStarts) {
    // Both start at 0, a frame neither callback can report here, so a callback that never ran
    // fails the test too.
    int64_t called = 0, nextStarted = 0;
    TweenSeq::Create()
        .append(Item(1))
        .append([&] { called = engine::Time::frameCount(); })
        .append(Item(1).SetOnStart([&] { nextStarted = engine::Time::frameCount(); }));
    StepFrames(100);
    EXPECT_EQ(called, 65);
    EXPECT_EQ(nextStarted, 65);
}

TEST_F(Sequences, CancellingAChainLeavesALaterChainAlone) {
    TweenID first, second;
    engine::Tween& a = Item(1);
    // Ids are kept as plain numbers, so the checks after the cancels ask the engine and need no
    // reference to a tween that has ended.
    const int32_t aId = a.id();
    TweenSeq::Create(first).append(a).append(Item(1));
    StepFrames(70); // A has ended; the first chain still plays its second item
    engine::Tween& c = Item(1);
    const int32_t cId = c.id();
    TweenSeq::Create(second).append(c).append(Item(1));
    EXPECT_FALSE(first.isTweening()) << "a sequence id never reads as tweening";
    first.Cancel();
    // The second Cancel works on a handle whose chain is already gone; it must neither touch the
    // later chain nor log anything.
    first.Cancel();
    EXPECT_TRUE(TweenEngine::Get().IsTweening(cId));
    EXPECT_FALSE(TweenEngine::Get().IsTweening(aId));
    second.Cancel();
    EXPECT_FALSE(TweenEngine::Get().IsTweening(cId));
    EXPECT_TRUE(logs().empty());
}

// One chain takes kPoolSize - 1 items. The last append is refused and its tween stops, which is
// why the item before it is the last one still playing, and the error comes once.
TEST_F(Sequences, AFullPoolRefusesItemsWithAnError) {
    ExpectError("pool is full");
    std::vector<int32_t> items;
    TweenSeq& chain = TweenSeq::Create();
    for (int i = 0; i < TweenSeq::kPoolSize; ++i) {
        engine::Tween& item = Item(1);
        items.push_back(item.id());
        chain.append(item);
    }
    EXPECT_TRUE(TweenEngine::Get().IsTweening(items[TweenSeq::kPoolSize - 2]));
    EXPECT_FALSE(TweenEngine::Get().IsTweening(items.back())) << "refused, so nothing plays out of order";
    EXPECT_EQ(CountLogs("pool is full"), 1);
}

TEST_F(Sequences, SoakOfFortyThousandChains) {
    // Holds the last id seen in each pool slot. The -1 fill can't equal a real id, since ids are
    // asserted to be 0 or more.
    int32_t previous[TweenSeq::kPoolSize + 1] = {};
    for (int32_t& id : previous)
        id = -1;
    for (int i = 0; i < 40000; ++i) {
        TweenID handle;
        TweenSeq& chain = TweenSeq::Create(handle).append(Item(1));
        const int32_t id = chain.id();
        ASSERT_GE(id, 0);
        // The low 16 bits of an id, less the engine's base, give the slot; the bits above must
        // differ from the slot's previous use, or an old handle would match a new chain. A
        // non-negative id leaves 15 such bits, 32768 values, fewer than the 40000 rounds.
        const int index = (id & 0xFFFF) - TweenEngine::Get().sequenceIdBase();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, TweenSeq::kPoolSize);
        ASSERT_NE(previous[index], id);
        previous[index] = id;
        handle.Cancel();
    }
    EXPECT_TRUE(logs().empty());
}

TEST_F(Sequences, SequenceTweenPlacesAndCancelsItsRecords) {
    SequenceTween sequence;
    engine::Tween& early = Item(1);
    sequence.JoinTween(early.SetDelay(0.5f));
    EXPECT_EQ(early.delay(), 0.5f) << "a join before any append does nothing";
    EXPECT_TRUE(sequence.tweenIDs.empty());

    engine::Tween& a = Item(1);
    engine::Tween& b = Item(2);
    engine::Tween& c = Item(1);
    TweenExt::AppendTo(a, sequence);
    TweenExt::AppendTo(b, sequence);
    TweenExt::JoinTo(c, sequence);
    // a fills 0 to 1 and b 1 to 3, so a join starts with b at 1, and the callback added next is
    // due at the total of 3.
    EXPECT_EQ(c.delay(), 1.0f);
    EXPECT_EQ(sequence.joinTime(), 1.0f);
    int64_t fired = 0;
    sequence.AddCallback([&] { fired = engine::Time::frameCount(); });
    EXPECT_EQ(TweenEngine::Get().Lookup(sequence.tweenIDs.back())->time(), 3.0f);
    // The last section began at 1, so a length of 5 makes the total 6. The next join is expected
    // at 4, which is 6 less b's own 2 s.
    sequence.SetLastSectionTime(5);
    EXPECT_EQ(sequence.totalTime, 6.0f);
    engine::Tween& d = Item(1);
    sequence.JoinTween(d);
    EXPECT_EQ(d.delay(), 4.0f);

    StepFrames(200);
    EXPECT_EQ(fired, 3 * 64) << "3 s";
    // At frame 200 d is still waiting for its start at 4 s, so this Cancel meets a pending tween;
    // the later one finds only finished ids. The list keeps its five entries: a, b, c, the
    // callback and d.
    sequence.Cancel();
    StepFrames(300);
    sequence.Cancel();
    EXPECT_EQ(sequence.tweenIDs.size(), 5u);
}

TEST_F(Sequences, TweenJumpJoinsThreeAxes) {
    engine::Transform* t = go->transform();
    TweenSeq& jump = TweenExt::TweenJump(t, {2, 0, 4}, 3.0f, 1.0f);
    EXPECT_GE(jump.id(), 0);
    // Half of the 1 s jump, where y peaks. The 40 frames after it pass the end at frame 64, so the
    // last checks read the resting place.
    StepFrames(32);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-5f) << "the y leg peaks at target.z; height is not read";
    StepFrames(40);
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(t->position().z, 4.0f);
    EXPECT_EQ(t->position().y, 0.0f);
}

} // namespace
