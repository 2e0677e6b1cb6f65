// The history's state: the index of the last applied step against the one of the last save, the
// redo tail a new step drops, a theme change that counts as an edit until the next save, and the
// trace line of each change.

#include "Vesk.LD.Runtime/editor/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/PlayTrace.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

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
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
    EXPECT_EQ(history->commandIndex(), 0);
    EXPECT_TRUE(history->canRedo());
    Record(*history, 4);
    EXPECT_EQ(history->commandCount(), 2);
    EXPECT_EQ(history->commandIndex(), 1);
    EXPECT_FALSE(history->canRedo());
    EXPECT_FALSE(history->Redo());
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
    EXPECT_FALSE(history->Undo());
    EXPECT_EQ(history->commandIndex(), -1);
    // A batch is one step; an empty one is none.
    history->Clear();
    history->RecordBatchOpen();
    Record(*history, 5);
    Record(*history, 6);
    history->RecordBatchClose();
    history->RecordBatchOpen();
    history->RecordBatchClose();
    EXPECT_EQ(history->commandCount(), 1);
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
    EXPECT_FALSE(history->isEdited());
    // A theme change stays an edit, even with every edit undone, until the next save.
    Dispatch(nullptr, LDEvent::ThemeChanged);
    EXPECT_TRUE(history->isEdited());
    history->Undo();
    history->Redo();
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
    EXPECT_FALSE(history->isEdited());
}

TEST_F(LdEditCommandManagerTest, EachChangeIsOneTraceLine) {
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
    EXPECT_EQ(lines, (std::vector<std::string>{"editor history -1 0 clean", "editor history 0 1 edited",
                                               "editor history 0 1 clean", "editor history 0 1 edited"}));
}

} // namespace
