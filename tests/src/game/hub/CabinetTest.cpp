// The mini-game cabinet: the games on offer by the worlds opened, the carousel's wrap at both ends,
// the check flag, a list shorter than the games on offer, and the input given back when the hub goes
// with the window open.

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/hub/WBMiniGamesFlow.h"
#include "game/services/GameProgress.h"
#include "game/services/VeInputManager.h"
#include "game/ui/menus/InGameUIManager.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

// Each test starts with a cabinet of five listed scenes and five sprites, where the red of a
// sprite carries the number of its game. Reading the red of a carousel image back therefore tells
// which game the slot shows. The tests call Show, Next, Last and Hide themselves and step frames
// where an opening or a close needs time to run.
class CabinetTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameProgress::instance()->LoadSave(1);
        cabinet = engine::GameObject::Create("Cabinet")->AddComponent<WBMiniGamesFlow>();
        for (int i = 0; i < 5; ++i) {
            cabinet->miniGamesScenes.push_back("game " + std::to_string(i));
            cabinet->miniGamesSprites.push_back(engine::Color(static_cast<float>(i) / 10, 0, 0, 1));
        }
        for (auto& slot : cabinet->miniGamesImages)
            slot = engine::GameObject::Create("Slot")->AddComponent<engine::ui::Image>();
    }
    // Turns red back into a game number: game 3 was given 0.3, so its slot reads 3.
    float Slot(size_t i) const { return cabinet->miniGamesImages[i]->color.r * 10; }

    WBMiniGamesFlow* cabinet = nullptr;
};

TEST_F(CabinetTest, TheGamesOnOfferWrapAtBothEnds) {
    struct Case {
        std::vector<const char*> features;
        int offered;
    };
    // The count follows the furthest world opened and not the number of features on: "W05" alone
    // offers all five.
    const Case cases[] = {{{}, 1}, {{"W02"}, 2}, {{"W02", "W03", "W04"}, 4}, {{"W05"}, 5}};
    int slot = 10;
    for (const Case& c : cases) {
        // A new slot each: features are only ever turned on.
        GameProgress::instance()->LoadSave(++slot);
        for (const char* key : c.features)
            GameProgress::SetFeatureOn(key);
        EXPECT_EQ(cabinet->CheckUnlcok(), c.offered);
    }
    // The loop used saves 11 to 14, so 20 starts without their features.
    GameProgress::instance()->LoadSave(20);
    GameProgress::SetFeatureOn("W04");
    cabinet->Show();
    EXPECT_EQ(cabinet->maxIndex, 4);
    cabinet->Last(); // 0 → 3, slot 2 shows picture 0
    EXPECT_EQ(cabinet->currentIndex, 3);
    // The middle slot holds the current game, between its neighbours. Five sprites exist but four
    // games are offered, so the one after 3 has to be 0 and not 4.
    EXPECT_FLOAT_EQ(Slot(0), 2);
    EXPECT_FLOAT_EQ(Slot(1), 3);
    EXPECT_FLOAT_EQ(Slot(2), 0);
    cabinet->Next();
    EXPECT_EQ(cabinet->currentIndex, 0);
}

TEST_F(CabinetTest, OneGameShowsInEverySlotAndTheFlagWaitsForTheGames) {
    cabinet->Show();
    EXPECT_EQ(cabinet->maxIndex, 1);
    // With a single game the step forward wraps straight back to 0.
    cabinet->Next();
    EXPECT_EQ(cabinet->currentIndex, 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Slot(i), 0);
    EXPECT_TRUE(GameProgress::HasFeature("Player Check Mini Games"));
    cabinet->Hide();

    // Another save, so the flag turned on in save 1 cannot be mistaken for the result of this
    // opening.
    GameProgress::instance()->LoadSave(2);
    GameProgress::SetFeatureOn("Mini Games");
    StepFrames(30);
    cabinet->Show();
    EXPECT_FALSE(GameProgress::HasFeature("Player Check Mini Games"));
}

TEST_F(CabinetTest, AShortListIsNeverReadPastItsEnd) {
    GameProgress::SetFeatureOn("W05");
    // The worlds allow five games but two scenes are listed: the smaller number wins.
    cabinet->miniGamesScenes.resize(2);
    cabinet->Show();
    EXPECT_EQ(cabinet->maxIndex, 2);
    cabinet->Hide();
    StepFrames(30);

    cabinet->miniGamesScenes.clear();
    cabinet->Show();
    EXPECT_EQ(cabinet->maxIndex, 0);
    EXPECT_TRUE(HasLog("no games listed", engine::LogLevel::Warning));
    // With no scene to go to, Enter must leave the window open.
    cabinet->Enter(); // nothing to load
    EXPECT_TRUE(cabinet->showing);
}

TEST_F(CabinetTest, ACabinetGoneWhileShowingGivesTheInputBack) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<VeInputManager>();
    cabinet->Show();
    // The input is switched off some frames after the opening, so it is not checked at once.
    StepFrames(10);
    EXPECT_FALSE(input->InputDetectionActive);
    EXPECT_FALSE(InGameUIManager::ListenToInput);
    // Hide is never called here and no frame follows, so the input has to come back during the
    // destruction itself.
    engine::DestroyImmediate(cabinet->gameObject());
    EXPECT_TRUE(input->InputDetectionActive);
    EXPECT_TRUE(InGameUIManager::ListenToInput);
}

TEST_F(CabinetTest, AQuickCloseLeavesTheInputOn) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<VeInputManager>();
    cabinet->Show();
    cabinet->Hide();
    // The opening's delayed switch-off would land after the close.
    StepFrames(20);
    EXPECT_TRUE(input->InputDetectionActive);
    EXPECT_TRUE(InGameUIManager::ListenToInput);
}

} // namespace
