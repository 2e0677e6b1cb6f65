// Every kind of edit taken back and applied again through the level's saved form: undo gives back the
// bytes of before the edit, redo those of after it, and links between units (trigger slots, parents)
// come back slot for slot.

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using model_test::ButtonUnit;
using model_test::GateUnit;

namespace {

// The level as the editor saves it, without the player check the test level has no use for.
class QuietDataControl : public LdDataControl {
public:
    void CheckPlayerSaving(LevelData& /*level*/) override {}
};

class LdEditCommandRoundTripTest : public model_test::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        data = tool->gameObject()->AddComponent<QuietDataControl>();
        data->tool = tool;
        tool->dataControl = data;
        engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
        history = engine::GameObject::Create("History")->AddComponent<LdEditCommandManager>();
        history->tool = tool;
        tool->commander = history;
        StepFrames(1);
    }

    Unit* Make(int32_t uid, UnitType type, const GridRect& rect) {
        UnitData record;
        record.uid = uid;
        record.type = type;
        record.gridRect = rect;
        data->LoadFromUnitData(record);
        return UnitOf(uid);
    }
    Unit* UnitOf(int32_t uid) const {
        Unit* unit = nullptr;
        return manager->TryGetUnit(uid, unit) ? unit : nullptr;
    }
    TriggerSource* SourceOf(int32_t uid) const {
        return dynamic_cast<ButtonUnit*>(UnitOf(uid))->source.Get();
    }
    TriggerTarget* TargetOf(int32_t uid) const { return dynamic_cast<GateUnit*>(UnitOf(uid))->target.Get(); }
    std::vector<int32_t> Slots(int32_t source) const {
        return LdEditCommandManager::TargetUids(*UnitOf(source));
    }

    // Destroyed objects go at the end of the frame, and their links with them.
    std::string Saved() {
        StepFrames(1);
        LevelData level("Round trip");
        data->SaveInto(level);
        // The level's own uid is drawn anew for each record made here, and a unit made again by an
        // undo is saved after the others: the records are compared in the order of their uids.
        level.uid = 1;
        std::sort(level.unitDataList.begin(), level.unitDataList.end(),
                  [](const UnitData& a, const UnitData& b) { return a.uid < b.uid; });
        return level.WriteFile();
    }
    // The tool's part of a deletion: record, then take the unit off the grid and destroy it.
    void Delete(int32_t uid) {
        Unit* unit = UnitOf(uid);
        history->RecordDelete(*unit, false);
        history->ExcuteDeleteUnit(uid);
    }

    // Three gates 1..3, three buttons 10..12; button 10 targets the three gates, 11 holds gate 2.
    void LinkedLevel() {
        for (int32_t i = 0; i < 3; ++i)
            Make(1 + i, UnitType::Gate, GridRect(i * 2, 0));
        for (int32_t i = 0; i < 3; ++i)
            Make(10 + i, UnitType::Button, GridRect(i * 2, 4));
        SourceOf(10)->SetTargets({TargetOf(1), TargetOf(2), TargetOf(3)});
        SourceOf(11)->SetTargets({TargetOf(3), TargetOf(2)});
        // An empty list rather than none: a list the history empties again saves as empty.
        SourceOf(12)->SetTargets({});
    }

    // Undo, redo and undo again, ten times over: the bytes of before and after each time.
    void ExpectRoundTrips(const std::string& before, const std::string& after) {
        for (int round = 0; round < 10; ++round) {
            ASSERT_TRUE(history->Undo());
            ASSERT_EQ(Saved(), before) << "undo, round " << round;
            ASSERT_TRUE(history->Redo());
            ASSERT_EQ(Saved(), after) << "redo, round " << round;
        }
        history->Undo();
        EXPECT_EQ(Saved(), before);
    }

    QuietDataControl* data = nullptr;
    LdEditCommandManager* history = nullptr;
};

TEST_F(LdEditCommandRoundTripTest, EveryKindOfEditIsOneStepThatUndoesAndRedoesThroughTheSavedBytes) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Case> cases{
        {"create",
         [this] {
             Unit* made = Make(50, UnitType::Gate, GridRect(8, 8));
             history->RecordInstantiate(made->GetUnitData());
         }},
        {"delete a target held by two sources", [this] { Delete(2); }},
        {"delete a source with three targets", [this] { Delete(10); }},
        {"move",
         [this] {
             Unit* gate = UnitOf(3);
             const engine::Vector2Int from = gate->gridRect().start;
             manager->RemoveUnit(gate);
             gate->MoveAndUpdate_GridRectTo({20, 1});
             manager->SetUnit(gate);
             history->RecordPosChange(*gate, from, {20, 1}, false);
         }},
        {"resize",
         [this] {
             Unit* gate = UnitOf(1);
             const GridRect from = gate->gridRect();
             const GridRect to({0, 0}, {1, 2});
             history->ExcuteGridRectChanged(1, to);
             history->RecordGridRectChange(1, from, to);
         }},
        {"assign a target to a slot",
         [this] {
             SourceOf(12)->SetTarget(0, TargetOf(1));
             history->RecordRefDrag(12, 0, 0, 1);
         }},
        {"clear the middle slot",
         [this] {
             SourceOf(10)->RemoveTarget(1);
             history->RecordRefDrag(10, 1, 2, 0);
         }},
        {"assign a parent",
         [this] {
             UnitOf(3)->SetParent(UnitOf(1));
             history->RecordParentRefDrag(3, 0, 1);
         }},
        {"points",
         [this] {
             Unit* gate = UnitOf(2);
             const auto before = gate->GetVec3sClone();
             auto after = std::make_shared<std::vector<engine::Vector3>>(
                 std::vector<engine::Vector3>{{1, 2, 3}, {4, 5, 6}});
             gate->SetVec3s(after);
             history->RecordVector3DataChange(2, before, gate->GetVec3sClone());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->ClearLayers();
        history->Clear();
        StepFrames(1);
        LinkedLevel();
        const std::string before = Saved();
        c.edit();
        const std::string after = Saved();
        EXPECT_NE(after, before);
        EXPECT_EQ(history->commandCount(), 1);
        EXPECT_EQ(history->commandIndex(), 0);
        ExpectRoundTrips(before, after);
    }
}

TEST_F(LdEditCommandRoundTripTest, LinksComeBackSlotForSlot) {
    LinkedLevel();
    // A target held twice by one source: removing the last slot leaves the first.
    SourceOf(12)->SetTargets({TargetOf(1), TargetOf(3), TargetOf(1)});
    SourceOf(12)->RemoveTarget(2);
    EXPECT_EQ(Slots(12), (std::vector<int32_t>{1, 3}));
    SourceOf(12)->SetTargets({TargetOf(1), TargetOf(3), TargetOf(1)});

    const std::vector<int32_t> ten = Slots(10), eleven = Slots(11), twelve = Slots(12);
    Delete(1);
    StepFrames(1);
    EXPECT_EQ(Slots(10), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Slots(12), (std::vector<int32_t>{3}));
    EXPECT_EQ(history->commandCount(), 1);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(history->Undo());
        StepFrames(1);
        EXPECT_EQ(Slots(10), ten);
        EXPECT_EQ(Slots(11), eleven);
        EXPECT_EQ(Slots(12), twelve);
        ASSERT_TRUE(history->Redo());
        StepFrames(1);
        EXPECT_EQ(Slots(10), (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(Slots(12), (std::vector<int32_t>{3}));
    }
}

TEST_F(LdEditCommandRoundTripTest, ADeletedParentTakesItsChildrenBackOnUndo) {
    LinkedLevel();
    Unit* parent = UnitOf(10);
    UnitOf(1)->childable = UnitOf(3)->childable = UnitOf(10)->childable = true;
    UnitOf(1)->SetParent(parent);
    UnitOf(3)->SetParent(parent);
    parent->SetParent(UnitOf(12));
    const std::string before = Saved();
    Delete(10);
    StepFrames(1);
    ASSERT_NE(UnitOf(1), nullptr) << "the children outlive their parent";
    EXPECT_EQ(UnitOf(1)->GetUnitData().parentUid, 0);
    const std::string after = Saved();
    ExpectRoundTrips(before, after);
    history->Redo();
    history->Undo();
    StepFrames(1);
    EXPECT_EQ(UnitOf(1)->parentUnit.Get(), UnitOf(10));
    EXPECT_EQ(UnitOf(3)->parentUnit.Get(), UnitOf(10));
    EXPECT_EQ(UnitOf(10)->parentUnit.Get(), UnitOf(12));
}

TEST_F(LdEditCommandRoundTripTest, TheHistoryKeepsItsOwnCopiesAndSkipsUnitsThatAreGone) {
    LinkedLevel();
    Unit* gate = UnitOf(2);
    auto points = std::make_shared<std::vector<engine::Vector3>>(std::vector<engine::Vector3>{{1, 1, 0}});
    gate->SetVec3s(points);
    auto after = std::make_shared<std::vector<engine::Vector3>>(std::vector<engine::Vector3>{{2, 2, 0}});
    gate->SetVec3s(after);
    history->RecordVector3DataChange(2, points, after);
    history->Undo();
    // The unit's list changed in place afterwards must not rewrite the step.
    gate->GetUnitData().vector3s->front() = engine::Vector3(9, 9, 9);
    history->Redo();
    history->Undo();
    EXPECT_EQ(gate->GetUnitData().vector3s->front(), engine::Vector3(1, 1, 0));

    // A unit removed outside the history: its step does nothing, the others still work.
    Unit* made = Make(60, UnitType::Gate, GridRect(12, 12));
    history->RecordInstantiate(made->GetUnitData());
    history->ExcuteDeleteUnit(60);
    StepFrames(1);
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Redo());
    StepFrames(1);
    ASSERT_NE(UnitOf(60), nullptr);
}

TEST_F(LdEditCommandRoundTripTest, UndoingAResizeLeavesTheChildrenOnTheirCells) {
    LinkedLevel();
    Unit* parent = UnitOf(10);
    parent->childable = UnitOf(1)->childable = true;
    UnitOf(1)->SetParent(parent);
    const engine::Vector3 childAt = UnitOf(1)->transform()->position();
    const GridRect from = parent->gridRect();
    const GridRect to({-3, 4}, {0, 6});
    history->ExcuteGridRectChanged(10, to);
    history->RecordGridRectChange(10, from, to);
    EXPECT_EQ(UnitOf(1)->transform()->position(), childAt);
    history->Undo();
    EXPECT_EQ(UnitOf(1)->transform()->position(), childAt);
    EXPECT_EQ(UnitOf(1)->parentUnit.Get(), parent);
    EXPECT_EQ(UnitOf(1)->transform()->parent(), parent->parentNode());
    history->Redo();
    EXPECT_EQ(UnitOf(1)->transform()->position(), childAt);
}

} // namespace
