/*
 * Exercises the links between trigger sources and targets on a small level of one button and three
 * gates that is rebuilt for each test. Tests link units either directly through the source or
 * through ITriggerUtil, then compare the source's ordered target list with the back references
 * held by the targets. Others drive target state and check activation counts, unit role lookups
 * and the wire visuals. Where a result depends on frame updates or object destruction, the test
 * steps frames before checking it.
 */
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireBody.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

using model_test::ButtonUnit;
using model_test::CountingTarget;
using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Flattens the held references to raw pointers in list order, duplicates included, so tests can
// compare whole lists by identity. A source whose list is null gives an empty vector.
std::vector<TriggerTarget*> Targets(const TriggerSource& source) {
    std::vector<TriggerTarget*> list;
    if (source.targets)
        for (const auto& target : *source.targets)
            list.push_back(target.Get());
    return list;
}

// Checks the reverse side of a link by pointer identity. A target with a null source list counts
// as not linked.
bool Lists(const TriggerTarget& target, const TriggerSource& source) {
    if (!target.sources)
        return false;
    for (const auto& held : *target.sources)
        if (held.Get() == &source)
            return true;
    return false;
}

} // namespace

class TriggerTest : public LevelFixture {
protected:
    void SetUp() override {
        // The base set-up has to run before Place is used.
        LevelFixture::SetUp();
        button = Place<ButtonUnit>(UnitType::Button, GridRect(0, 0));
        a = Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
        b = Place<GateUnit>(UnitType::Gate, GridRect(4, 0));
        c = Place<GateUnit>(UnitType::Gate, GridRect(6, 0));
    }
    // Dereferences the button, so it is valid only once SetUp has run.
    TriggerSource& source() { return *button->source; }
    ButtonUnit* button = nullptr;
    GateUnit* a = nullptr;
    GateUnit* b = nullptr;
    GateUnit* c = nullptr;
};

TEST_F(TriggerTest, StateChangesReachTheGadgetOnceAndRespectCancel) {
    CountingTarget& gate = *a->target;
    gate.SetState(true);
    // Repeating the current state is no change, so the activation count stays at 1.
    gate.SetState(true);
    EXPECT_EQ(gate.activations, 1);
    gate.Cancel();
    // After Cancel a state request is ignored, so the gate stays on.
    gate.SetState(false);
    EXPECT_TRUE(gate.State());
    // Reset turns the gate off without counting a deactivation, and it lifts the cancel: the next
    // SetState(true) raises activations to 2.
    gate.Reset();
    EXPECT_FALSE(gate.State());
    EXPECT_EQ(gate.deactivations, 0);
    gate.SetState(true);
    EXPECT_EQ(gate.activations, 2);
    gate.Toggle();
    EXPECT_EQ(gate.deactivations, 1);
}

TEST_F(TriggerTest, LinksKeepBothEndsInStep) {
    source().AddTarget(a->target.Get());
    // Adding the same target twice keeps one entry on the source and one back reference on the
    // gate.
    source().AddTarget(a->target.Get());
    source().AddTarget(b->target.Get());
    EXPECT_EQ(Targets(source()), (std::vector<TriggerTarget*>{a->target.Get(), b->target.Get()}));
    ASSERT_EQ(a->target->sources->size(), 1u);

    // Index 5 is past the end of a two-entry list, so the target is appended at index 2 instead of
    // leaving a gap.
    source().SetTarget(5, c->target.Get());
    EXPECT_EQ(Targets(source()).at(2), c->target.Get());

    // Replacing slot 0 must also drop the source from the old target. The list becomes c, b, c, so
    // SetTarget, unlike AddTarget, lets a target appear twice.
    source().SetTarget(0, c->target.Get());
    EXPECT_FALSE(Lists(*a->target, source()));
    EXPECT_TRUE(Lists(*c->target, source()));

    // Out-of-range indexes on either side are ignored and the three entries remain.
    source().RemoveTarget(-1);
    source().RemoveTarget(9);
    EXPECT_EQ(Targets(source()).size(), 3u);

    EXPECT_FALSE(ITriggerUtil::IsTargetFull(*button));
    // The limit is inclusive: three entries against a maximum of 3 is full.
    button->maxTargets = 3;
    EXPECT_TRUE(ITriggerUtil::IsTargetFull(*button));
    EXPECT_EQ(ITriggerUtil::GetTargetIndex(*button, *b), 1);
    EXPECT_EQ(ITriggerUtil::GetTargetIndex(*button, *a), -1);
}

TEST_F(TriggerTest, SourceSetsItsTargetsAndADestroyedTargetUnlinksItself) {
    auto* other = Place<ButtonUnit>(UnitType::Button, GridRect(0, 2));
    ITriggerUtil::AddTarget(*button, *a);
    ITriggerUtil::AddTarget(*button, *b);
    // Gives b two sources, so its destruction has to clean up more than one list.
    ITriggerUtil::AddTarget(*other, *b);
    source().SetTargetsState(true);
    EXPECT_EQ(a->target->activations, 1);
    EXPECT_EQ(b->target->activations, 1);

    b->DestroyObject();
    // The lists are checked after one frame has run, and b is not touched again.
    StepFrames(1);
    EXPECT_EQ(Targets(source()), (std::vector<TriggerTarget*>{a->target.Get()}));
    EXPECT_TRUE(Targets(*other->source).empty());
}

TEST_F(TriggerTest, RelinkFromStoredUidsDropsUnknownOnesAndLeavesNoStaleSource) {
    ITriggerUtil::AddTarget(*button, *c);
    UnitData record = button->GetUnitData();
    // Only the uids of a and b resolve to targets; 0 and 123456 are skipped while the order of the
    // rest is kept. The earlier link to c is replaced, so c must lose its source as well.
    record.refUIDs =
        std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{a->uid(), 0, 123456, b->uid()});
    ITriggerUtil::UpdateTargetData(*button, record, *manager);
    EXPECT_EQ(Targets(source()), (std::vector<TriggerTarget*>{a->target.Get(), b->target.Get()}));
    EXPECT_FALSE(ITriggerUtil::HaveSource(*c));

    // A null uid list leaves the existing links alone, which differs from a list whose entries
    // replace them.
    record.refUIDs = nullptr;
    ITriggerUtil::UpdateTargetData(*button, record, *manager);
    EXPECT_EQ(Targets(source()).size(), 2u);

    // A uid of a unit without the target role is dropped too.
    record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{button->uid(), b->uid()});
    ITriggerUtil::UpdateTargetData(*button, record, *manager);
    EXPECT_EQ(Targets(source()), (std::vector<TriggerTarget*>{b->target.Get()}));
    EXPECT_FALSE(ITriggerUtil::HaveSource(*a));
}

TEST_F(TriggerTest, KittyColourComesFromTheFirstSourceOnly) {
    auto* kitty = Place<ButtonUnit>(UnitType::KittySwitchButton, GridRect(0, 4));
    EXPECT_FALSE(a->target->IsTriggerByKitty());
    ITriggerUtil::AddTarget(*button, *a);
    // The kitty button is the second source of a, so the answer stays false; on b it is the first
    // and the answer is true.
    ITriggerUtil::AddTarget(*kitty, *a);
    EXPECT_FALSE(a->target->IsTriggerByKitty());
    ITriggerUtil::AddTarget(*kitty, *b);
    EXPECT_TRUE(b->target->IsTriggerByKitty());
}

TEST_F(TriggerTest, CatalogueKnowsTheTriggerRolesOfItsTemplates) {
    EXPECT_TRUE(UnitSettings::IsTriggerSource(UnitType::Button));
    EXPECT_FALSE(UnitSettings::IsTriggerTarget(UnitType::Button));
    EXPECT_TRUE(UnitSettings::IsTriggerTarget(UnitType::Gate));
    EXPECT_FALSE(UnitSettings::IsTriggerSource(UnitType::Wall));
}

TEST_F(TriggerTest, WireOnATargetLightsAndScrollsWithItsState) {
    struct Case {
        float direction;
        float sign;
    };
    // Both scroll directions run against the same gate, so each pass has to end with the gate off
    // and its wires removed.
    for (const Case& k : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        engine::GameObject* object = engine::GameObject::Create("Wire");
        auto* wire = object->AddComponent<Wire>();
        auto* body = object->AddComponent<WireBody>();
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        body->wire = wire;
        body->mainRenderer = renderer;
        body->onMat = std::make_shared<engine::Material>("Unlit/Texture", "on");
        body->offMat = std::make_shared<engine::Material>("Unlit/Texture", "off");
        wire->wireBody = body;
        wire->scrollDirection = k.direction;
        a->target->AddWire(wire);

        a->target->SetState(true);
        EXPECT_TRUE(wire->isLightOn);
        StepFrames(4);
        auto shown = renderer->material();
        const float moved = shown->GetTextureOffset(shown->mainTextureName()).y;
        // Four frames give 4 / 64 * 0.5 = 0.03125, negated when the direction is -1.
        EXPECT_FLOAT_EQ(moved, k.sign * 4.0f / 64.0f * 0.5f);
        a->target->SetState(false);
        EXPECT_FALSE(wire->isLightOn);
        EXPECT_EQ(renderer->sharedMaterial(), body->offMat);
        // Further frames while off must not bring the lit material back.
        StepFrames(4);
        EXPECT_EQ(renderer->sharedMaterial(), body->offMat);
        // The gate outlives the pass, so without this the first wire would still be attached
        // during the second.
        a->target->RemoveAllWire();
    }
}
