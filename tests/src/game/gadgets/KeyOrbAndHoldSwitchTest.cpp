// Key orbs and the cat's hold switch against real contacts: hosts elected per tag, a tag's targets on
// in the frame the last shrink ends, the toast collecting nothing, a reset asking for every orb again;
// the hold switch toggling in the frame its charge ends, snapping back when left early, and the
// progress lamps' thresholds.

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/KeyOrb.h"
#include "game/gadgets/KeyOrbUnit.h"
#include "game/gadgets/KittyHoldSwitch.h"
#include "game/gadgets/KittyHoldSwitchUnit.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class KeyOrbAndHoldSwitchTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        // The floor's top is at y 0, so the players placed at 0.4 rest on it.
        MakeBlock("Floor", {0, -1}, {60, 2});
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
    // Frames of the events with this exact name, oldest first; callers also use the size as a
    // count.
    std::vector<int64_t> FramesOf(const std::string& name) const {
        std::vector<int64_t> frames;
        for (const EventRecord& record : events())
            if (record.name == name)
                frames.push_back(record.frame);
        return frames;
    }
};

TEST_F(KeyOrbAndHoldSwitchTest, HostsAreTheFirstOrbWithTargetsOfEachTag) {
    std::vector<KeyOrbUnit*> orbs;
    for (int i = 0; i < 5; ++i)
        orbs.push_back(Place<KeyOrbUnit>("Units/KeyOrb", GridRect(i * 2, 0)));
    // Three red orbs, two of them with targets, and two blue ones without any: this covers both
    // the choice between candidates and a tag that has none.
    for (int i : {0, 1, 2})
        orbs[i]->SetTag("red");
    orbs[3]->SetTag("blue");
    orbs[4]->SetTag("blue");
    auto* target = GameObject::Create("Target")->AddComponent<RecordingTarget>();
    orbs[1]->keyOrb->AddTarget(target);
    orbs[2]->keyOrb->AddTarget(target);
    // Election has to come after the tags and targets are set, because it reads both.
    KeyOrbUnit::ElectHosts(orbs);
    std::vector<bool> hosts;
    for (KeyOrbUnit* orb : orbs)
        hosts.push_back(orb->keyOrb->IsHost);
    // Orb 1 is the first red one with a target. Orb 2 has one too but comes later, and blue gets
    // no host.
    EXPECT_EQ(hosts, (std::vector<bool>{false, true, false, false, false}));
    // The host counts all three red orbs, including orb 0, which has no target of its own.
    EXPECT_EQ(orbs[1]->keyOrb->TotalCount, 3);
    EXPECT_EQ(orbs[1]->keyOrb->RemainCount(), 3);
    EXPECT_EQ(orbs[1]->GetProperty(KeyOrbUnit::TAG_INPUT), "red");
    EXPECT_EQ(orbs[1]->GetStringData(KeyOrbUnit::TAG_INPUT), "red");
    EXPECT_EQ(orbs[0]->GetProperty("other"), std::nullopt);
}

TEST_F(KeyOrbAndHoldSwitchTest, TheLastOrbFiresTheTagWhenItsShrinkEnds) {
    std::vector<KeyOrbUnit*> orbs;
    for (int i = 0; i < 3; ++i) {
        // Cells 4, 8 and 12, so the orbs' middles are at x 4.5, 8.5 and 12.5, far enough apart to
        // be touched one at a time.
        orbs.push_back(Place<KeyOrbUnit>("Units/KeyOrb", GridRect(4 + i * 4, 0)));
        orbs.back()->SetTag("key");
    }
    auto* target = GameObject::Create("Target")->AddComponent<RecordingTarget>();
    // The target hangs on the middle orb while the last one touched is orb 2, so the signal has to
    // go through the host and not through the orb that was collected.
    orbs[1]->keyOrb->AddTarget(target);
    KeyOrbUnit::ElectHosts(orbs);
    PlayerZuri* cat = MakeCat({0, 0.4f});
    PlayerToast* toast = MakeToast({-4, 0.4f});
    StepFrames(1);
    // The toast touches the first orb: nothing.
    MoveTo(toast, {4.5f, 0.4f});
    StepFrames(3);
    EXPECT_FALSE(orbs[0]->keyOrb->IsCollected());
    MoveTo(toast, {-4, 0.4f});
    for (int i = 0; i < 3; ++i) {
        MoveTo(cat, {4.5f + static_cast<float>(i) * 4, 0.4f});
        // The touch happens in the first of the two frames; the second lets the next move start
        // from a settled contact.
        StepFrames(2);
    }
    // One back from now, because the last orb was touched in the first of the two frames just
    // stepped.
    const int64_t lastTouch = Time::frameCount() - 1;
    EXPECT_EQ(SoundPosts("Play_sfx_yaowan_collect"), 3);
    // The sounds come with the touches, but the first orb was touched only a few frames ago, so
    // none of the shrinks has ended and the targets must still be untouched.
    EXPECT_TRUE(target->states.empty());
    StepUntil([&] { return !target->states.empty(); }, 100);
    EXPECT_EQ(target->states, (std::vector<bool>{true}));
    // The shrink starts in the touch's frame and advances in that frame's tween pass: 32 steps of
    // 1/64 s end 31 frames later, and the targets turn on in that frame.
    EXPECT_EQ(Time::frameCount(), lastTouch + 31);
    EXPECT_FALSE(orbs[2]->keyOrb->mainVisual->gameObject()->activeSelf());
    // One message per orb, while the appear sound below is posted once for the whole tag.
    EXPECT_EQ(FramesOf("GameEvent.KeyOrbCollected").size(), 3u);
    EXPECT_EQ(SoundPosts("Play_sfx_blackhole_appear"), 1);

    // After a reset every orb is needed again.
    for (KeyOrbUnit* orb : orbs)
        orb->ResetRespawnState();
    target->TriggerTarget::Reset();
    // Cleared after the target's own reset, so a state set by that reset does not count as a
    // signal from the orbs.
    target->states.clear();
    // Clear of the last orb, where the cat still stood, so that orb cannot be collected again by a
    // cat that never left.
    MoveTo(cat, {20, 0.4f});
    StepFrames(2);
    // Two of the three only. If the reset left the old count in place, these would be enough to
    // fire the tag.
    for (int i = 0; i < 2; ++i) {
        MoveTo(cat, {4.5f + static_cast<float>(i) * 4, 0.4f});
        StepFrames(2);
    }
    // Twice the length of a shrink, so both collections have had time to finish and report.
    StepSeconds(1);
    EXPECT_TRUE(target->states.empty());
    EXPECT_TRUE(orbs[0]->keyOrb->IsCollected());
    EXPECT_FALSE(orbs[2]->keyOrb->IsCollected());
}

TEST_F(KeyOrbAndHoldSwitchTest, AResetDuringTheShrinkCancelsTheMessage) {
    auto* orb = Place<KeyOrbUnit>("Units/KeyOrb", GridRect(4, 0));
    PlayerZuri* cat = MakeCat({0, 0.4f});
    StepFrames(1);
    MoveTo(cat, {4.5f, 0.4f});
    // The touch falls in the first of these frames, so the 32 step shrink is still near its
    // beginning.
    StepFrames(5);
    orb->ResetRespawnState();
    // Moved off before another frame runs; otherwise the restored orb would be touched and
    // collected again.
    MoveTo(cat, {0, 0.4f});
    // Well past the moment when the cancelled shrink would have ended and sent its message.
    StepSeconds(1);
    EXPECT_TRUE(FramesOf("GameEvent.KeyOrbCollected").empty());
    EXPECT_FALSE(orb->keyOrb->IsCollected());
    // The reset also undoes the scale that the shrink had already reached.
    EXPECT_EQ(orb->keyOrb->mainVisual->localScale(), Vector3::one());
}

TEST_F(KeyOrbAndHoldSwitchTest, TheHoldSwitchTogglesWhenItsChargeEndsAndSnapsBackWhenLeftEarly) {
    auto* unit = Place<KittyHoldSwitchUnit>("Units/KittyHoldSwitch", GridRect(4, 0));
    KittyHoldSwitch* hold = unit->switcher.Get();
    auto* target = GameObject::Create("Target")->AddComponent<RecordingTarget>();
    hold->AddTarget(target);
    PlayerZuri* cat = MakeCat({0, 0.4f});
    PlayerToast* toast = MakeToast({-3, 0.4f});
    StepFrames(1);
    // The toast does not charge it.
    MoveTo(toast, {4.5f, 0.4f});
    // Longer than the one second charge, so a toast that did charge the switch would have toggled
    // it by now.
    StepSeconds(1.5);
    EXPECT_TRUE(target->states.empty());
    MoveTo(toast, {-3, 0.4f});

    MoveTo(cat, {4.5f, 0.4f});
    StepFrames(1);
    // The charge starts in the frame of the contact, and its sound is posted there too.
    const int64_t entered = Time::frameCount();
    EXPECT_EQ(SoundPosts(KittyHoldSwitchUnit::kChargeOnSound), 1);
    StepUntil([&] { return !target->states.empty(); }, 200);
    // One second is 64 steps and the first is taken in the entry frame itself, so the last falls
    // 63 frames later.
    EXPECT_EQ(Time::frameCount(), entered + 63);
    EXPECT_TRUE(hold->state);
    EXPECT_FLOAT_EQ(hold->switchGadget->progress, 1.0f);

    // Out, and halfway through the charge towards off: it snaps back to on.
    MoveTo(cat, {0, 0.4f});
    StepFrames(2);
    MoveTo(cat, {4.5f, 0.4f});
    // Half of the one second charge. Progress runs down from 1 towards 0 here, and the loose limit
    // of 0.75 only proves that it was on its way.
    StepSeconds(0.5);
    EXPECT_LT(hold->switchGadget->progress, 0.75f);
    MoveTo(cat, {0, 0.4f});
    StepFrames(2);
    // Leaving early restores the progress of the state still held, which is 1 for on.
    EXPECT_FLOAT_EQ(hold->switchGadget->progress, 1.0f);
    EXPECT_TRUE(hold->state);
    // A second full hold turns it off.
    MoveTo(cat, {4.5f, 0.4f});
    StepSeconds(1.2);
    EXPECT_FALSE(hold->state);
    // The broken-off hold added no entry: the targets heard of the two completed charges alone.
    EXPECT_EQ(target->states, (std::vector<bool>{true, false}));
    // The sound belongs to the start of a charge, so the broken-off one and the full one each
    // posted it.
    EXPECT_EQ(SoundPosts(KittyHoldSwitchUnit::kChargeOffSound), 2);

    unit->ResetRespawnState();
    EXPECT_FALSE(hold->state);
    EXPECT_FLOAT_EQ(hold->switchGadget->progress, 0.0f);
}

TEST_F(KeyOrbAndHoldSwitchTest, ProgressLampsLightAtTheirThresholds) {
    auto* unit = Place<KittyHoldSwitchUnit>("Units/KittyHoldSwitch", GridRect(4, 0));
    ToastSwitchGadget* gadget = unit->switcher->switchGadget.Get();
    // The rows below hold four values each, and a different number of lamps would make every
    // comparison fail with no clear cause.
    ASSERT_EQ(gadget->meshRenderers.size(), 4u);
    // A lamp counts as lit when it carries the gadget's own onMat, compared by identity and not by
    // colour.
    const auto lit = [&] {
        std::vector<bool> on;
        for (const Ref<Renderer>& lamp : gadget->meshRenderers)
            on.push_back(lamp->sharedMaterial() == gadget->onMat);
        return on;
    };
    struct Row {
        float progress;
        std::vector<bool> lit;
    };
    // The rows sit close to the limits: 0.24 lights nothing and 0.25 lights the first lamp, so
    // reaching a limit is enough, and the fourth needs the full 1, as 0.99 leaves it dark.
    for (const Row& row : {Row{0, {false, false, false, false}}, Row{0.24f, {false, false, false, false}},
                           Row{0.25f, {true, false, false, false}}, Row{0.6f, {true, true, false, false}},
                           Row{0.99f, {true, true, true, false}}, Row{1, {true, true, true, true}}}) {
        SCOPED_TRACE(row.progress);
        // Set directly, without a cat or a charge, so only the mapping from progress to lamps is
        // tested.
        gadget->SetProgress(row.progress);
        EXPECT_EQ(lit(), row.lit);
    }
}

} // namespace
