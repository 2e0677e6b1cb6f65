// The history's state: the index of the last applied step against the one of the last save, the
// redo tail a new step drops, a theme change that counts as an edit until the next save, and the
// trace line of each change.

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/PlayTrace.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Drives a history through its recording calls and through bus events, and reads back the index,
// count, save mark and flags after each move. Every test makes its own history and lets a frame
// pass before using it, so none depends on the steps of another. The recorded units hold only a
// uid and no tool is attached, so the checks concern the bookkeeping of steps and not the units
// themselves. Undo and redo move the index alone; the count changes when a step is recorded or the
// history is cleared.
class LdEditCommandManagerTest : public engine::testing::EngineTest {
protected:
    LdEditCommandManager* Make() {
        auto* history = GameObject::Create("History")->AddComponent<LdEditCommandManager>();
        StepFrames(1);
        return history;
    }
    static void Record(LdEditCommandManager& history, int32_t uid) {
        UnitData record;
        record.uid = uid;
        history.RecordInstantiate(record);
    }
};

TEST_F(LdEditCommandManagerTest, UndoRedoAndANewStepMoveTheIndexAndDropTheRedoTail) {
    LdEditCommandManager* history = Make();
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
    EXPECT_FALSE(history->isEdited());
    Record(*history, 1);
    Record(*history, 2);
    Record(*history, 3);
    // Three records leave the index at 2. Two undos bring it to 0 while all three steps stay
    // stored, the last two as the redo tail.
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
    EXPECT_EQ(history->commandIndex(), 0);
    EXPECT_TRUE(history->canRedo());
    Record(*history, 4);
    // The steps of uids 2 and 3 are dropped and the new one lands right after the index: one kept
    // plus one new makes 2.
    EXPECT_EQ(history->commandCount(), 2);
    EXPECT_EQ(history->commandIndex(), 1);
    EXPECT_FALSE(history->canRedo());
    EXPECT_FALSE(history->Redo());
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
    // At index -1 no step is applied, so undo returns false and the index goes no lower.
    EXPECT_FALSE(history->Undo());
    EXPECT_EQ(history->commandIndex(), -1);
    // A batch is one step from its opening, an empty one too; a second open keeps the first batch.
    history->Clear();
    history->RecordBatchOpen();
    Record(*history, 5);
    history->RecordBatchOpen();
    Record(*history, 6);
    history->RecordBatchClose();
    // One close ends the batch although open was called twice: openings are not counted.
    EXPECT_FALSE(history->isBatchOpen());
    history->RecordBatchOpen();
    history->RecordBatchClose();
    // The filled batch is step 0 and the empty one step 1, so the undo below takes back only the
    // empty one.
    EXPECT_EQ(history->commandCount(), 2);
    EXPECT_EQ(history->commandIndex(), 1);
    const auto* batch = dynamic_cast<const LdEditCommandBatch*>(history->command(0));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->commands.size(), 2u);
    EXPECT_TRUE(history->Undo());
    EXPECT_EQ(history->commandIndex(), 0);
}

TEST_F(LdEditCommandManagerTest, ARejectedRecordingKeepsTheRedoTailAndSendsNothing) {
    LdEditCommandManager* history = Make();
    Record(*history, 1);
    Record(*history, 2);
    history->Undo();
    int announced = 0;
    struct Counter : EventListener {
        int* count = nullptr;
        void OnAdd() { ++*count; }
        const ListenerTable& Listeners() const override {
            static const ListenerTable table{On<&Counter::OnAdd>("OnAdd", {LDEvent::AddUndoCommand})};
            return table;
        }
    };
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    // OnAdd writes through this pointer, so it must be set before the first announcement can
    // arrive.
    counter->count = &announced;
    StepFrames(1);
    // Each of these four calls passes equal old and new values (5 and 5, 2 and 2), so there is
    // nothing to undo and it returns null instead of a step.
    EXPECT_EQ(history->RecordGridRectChange(1, GridRect(0, 0), GridRect(0, 0)), nullptr);
    EXPECT_EQ(history->RecordRefDrag(1, 0, 5, 5), nullptr);
    EXPECT_EQ(history->RecordParentRefDrag(1, 5, 5), nullptr);
    EXPECT_EQ(history->RecordToggleButton(1, "Direction", 2, 2), nullptr);
    EXPECT_EQ(history->commandCount(), 2);
    // The count alone could hide an accepted step: it would replace the undone one and give 2
    // again. The surviving redo tells the difference.
    EXPECT_TRUE(history->canRedo());
    EXPECT_EQ(announced, 0);
    // One announcement for a batch of many.
    history->RecordBatchOpen();
    Record(*history, 3);
    Record(*history, 4);
    history->RecordBatchClose();
    EXPECT_EQ(announced, 1);
    // The step of uid 1 stays and the batch takes the place of the undone one: 1 + 1.
    EXPECT_EQ(history->commandCount(), 2);
}

TEST_F(LdEditCommandManagerTest, TheSaveMarkAndTheThemeDecideWhetherTheLevelIsEdited) {
    LdEditCommandManager* history = Make();
    Record(*history, 1);
    Record(*history, 2);
    history->SetSaveFlag();
    EXPECT_EQ(history->saveIndex(), 1);
    EXPECT_FALSE(history->isEdited());
    history->Undo();
    EXPECT_TRUE(history->isEdited());
    history->Redo();
    // Redo returns the index to the saved 1. What counts is where the index stands, not how many
    // moves were made.
    EXPECT_FALSE(history->isEdited());
    // A theme change stays an edit, even with every edit undone, until the next save.
    Dispatch(nullptr, LDEvent::ThemeChanged);
    EXPECT_TRUE(history->isEdited());
    history->Undo();
    history->Redo();
    // The index equals the save mark again, so only the theme change can still make this true.
    EXPECT_TRUE(history->isEdited());
    history->SetSaveFlag();
    EXPECT_FALSE(history->isEdited());
    // The bus reaches undo and redo too.
    Dispatch(nullptr, LDEvent::UndoCommand);
    EXPECT_EQ(history->commandIndex(), 0);
    Dispatch(nullptr, LDEvent::RedoCommand);
    EXPECT_EQ(history->commandIndex(), 1);
    history->Clear();
    EXPECT_EQ(history->commandIndex(), -1);
    EXPECT_EQ(history->saveIndex(), -1);
    // Index and save mark are both -1 and agree, so a cleared history starts out unedited.
    EXPECT_FALSE(history->isEdited());
}

TEST_F(LdEditCommandManagerTest, EachChangeIsOneTraceLine) {
    // Opened before the history is made, so that its starting state is caught as the first line.
    PlayTrace::OpenMemory();
    LdEditCommandManager* history = Make();
    Record(*history, 1);
    StepFrames(1);
    history->SetSaveFlag();
    StepFrames(1);
    Dispatch(nullptr, LDEvent::ThemeChanged);
    StepFrames(2);
    PlayTrace::Close();
    std::vector<std::string> lines;
    for (const std::string& line : PlayTrace::Lines())
        if (line.find(" editor history ") != std::string::npos)
            lines.push_back(line.substr(line.find(' ') + 1));
    // The fields are index, count and state. Saving and the theme change alter only the last one,
    // and the extra frame at the end adds no line.
    EXPECT_EQ(lines, (std::vector<std::string>{"editor history -1 0 clean", "editor history 0 1 edited",
                                               "editor history 0 1 clean", "editor history 0 1 edited"}));
}

} // namespace
