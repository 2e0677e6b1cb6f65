// The wardrobe's list and choice: the key order and the unlock sort, the selection over unlocked
// skins with the clamps, the worn skin and the stored choice, and the close during the opening frame.

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/events/BusObserver.h"
#include "game/hub/WBSkinFlow.h"
#include "game/services/GameProgress.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinSettings.h"
#include "game/services/VeInputManager.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<PlayerSkinSettings> Skin(const std::string& key, bool counts = true) {
    auto skin = std::make_shared<KittySkinSettings>();
    skin->key = key;
    skin->countToProgress = counts;
    return skin;
}

std::vector<std::string> Keys(const std::vector<std::shared_ptr<PlayerSkinSettings>>& list) {
    std::vector<std::string> keys;
    for (const auto& skin : list)
        keys.push_back(skin->key);
    return keys;
}

class WardrobeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerSkinSettings::RegisterShipped();
        GameProgress::instance()->LoadSave(1);
        manager = engine::GameObject::Create("Skins")->AddComponent<PlayerSkinManager>();
        manager->Load();
        flow = engine::GameObject::Create("Wardrobe")->AddComponent<WBSkinFlow>();
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs&) {
            if (event == engine::EventKey(GameEvent::PlayerSkinChanged))
                ++changes;
        });
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }

    PlayerSkinManager* manager = nullptr;
    WBSkinFlow* flow = nullptr;
    int changes = 0;
    int observer_ = 0;
};

TEST(WardrobeKeyOrder, ComparesByCharacterWithoutLocale) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"Duvev Skin 10", "Duvev Skin 2", -1}, // character by character, not by number
        {"Duvev Skin 1", "Duvev Skin 10", -1}, // a prefix first
        {"duvev", "DUVEV", -1},                // equal without case: lower first
        {"apple", "Banana", -1},               // case does not decide before the letters
        {"Duvev Skin 2", "Duvev Skin 2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(WBSkinFlow::CompareKeys(c.a, c.b), c.order);
        EXPECT_EQ(WBSkinFlow::CompareKeys(c.b, c.a), -c.order);
    }
}

TEST_F(WardrobeTest, UnlockedFirstByKeyThenLockedInCatalogueOrder) {
    for (const char* key : {"Duvev Skin 2", "Duvev Skin 10", "Duvev Skin 1"})
        GameProgress::SetUnlock(key);
    std::vector<std::shared_ptr<PlayerSkinSettings>> list{Skin("Duvev Skin 9"), Skin("Duvev Skin 2"),
                                                          Skin("Duvev Skin 4"), Skin("Duvev Skin 10"),
                                                          Skin("Duvev Skin 1")};
    WBSkinFlow::SortSettingsByUnlock(list);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"Duvev Skin 1", "Duvev Skin 10", "Duvev Skin 2",
                                                    "Duvev Skin 9", "Duvev Skin 4"}));
}

TEST_F(WardrobeTest, ListsCountingAndUnlockedSkinsAndFindsTheWornOne) {
    // Shipped cat skins: 0 (default, unlocked), 1 and 2 counting, 3 not counting.
    flow->skinType = 0;
    flow->FindSelectedIndex();
    EXPECT_EQ(Keys(flow->settings),
              (std::vector<std::string>{"Duvev Skin 0", "Duvev Skin 1", "Duvev Skin 2"}));
    EXPECT_EQ(flow->SelectedIndex, 0);

    GameProgress::SetUnlock("Duvev Skin 3");
    GameProgress::SetUnlock("Duvev Skin 2");
    manager->UseKittySkin("Duvev Skin 3");
    flow->FindSelectedIndex();
    EXPECT_EQ(Keys(flow->settings),
              (std::vector<std::string>{"Duvev Skin 0", "Duvev Skin 2", "Duvev Skin 3", "Duvev Skin 1"}));
    EXPECT_EQ(flow->SelectedIndex, 2);

    // A stored key that is not listed (the other kind here) selects the first cell and changes nothing.
    manager->skinData.kittySkinKey = "Toast Skin 1";
    changes = 0;
    flow->FindSelectedIndex();
    EXPECT_EQ(flow->SelectedIndex, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->skinData.kittySkinKey, "Toast Skin 1");
}

TEST_F(WardrobeTest, DirectionMovesClampAndSkipLockedTargets) {
    GameProgress::SetUnlock("Duvev Skin 1");
    flow->skinType = 0;
    flow->FindSelectedIndex(); // 0, 1 unlocked; 2 locked
    changes = 0;
    flow->OnSelectByDirection(-1); // clamped: the first cell again, worn again
    EXPECT_EQ(flow->SelectedIndex, 0);
    EXPECT_EQ(changes, 1);
    flow->OnSelectByDirection(1);
    EXPECT_EQ(flow->SelectedIndex, 1);
    EXPECT_EQ(manager->skinData.kittySkinKey, "Duvev Skin 1");
    flow->OnSelectByDirection(1); // onto the locked skin: nothing
    EXPECT_EQ(flow->SelectedIndex, 1);
    EXPECT_EQ(changes, 2);
    flow->OnSelectByDirection(-3); // up from index 1: clamped to 0
    EXPECT_EQ(flow->SelectedIndex, 0);
    EXPECT_EQ(manager->skinData.kittySkinKey, "Duvev Skin 0");
}

TEST_F(WardrobeTest, TheChoiceIsStoredAndSavedOnCloseAndACloseInTheFirstFrameCancelsTheBuild) {
    GameProgress::SetUnlock("Duvev Skin 1");
    flow->OnShowSkinWindow(0);
    ASSERT_TRUE(flow->showing);
    flow->OnSelectByDirection(1);
    GameProgress::ShouldSave = false;
    // Closed before the frame-delayed build: no cells are ever made, and the changed choice is stored
    // and marked for the next save.
    flow->Hide();
    StepFrames(30);
    EXPECT_FALSE(flow->showing);
    EXPECT_TRUE(GameProgress::ShouldSave);
    EXPECT_EQ(PlayerSkinManager::LoadSkinDataFromCache(*GameProgress::Cache()).kittySkinKey, "Duvev Skin 1");

    // Reopened and closed with the same choice: nothing to save.
    flow->OnShowSkinWindow(0);
    GameProgress::ShouldSave = false;
    flow->Hide();
    EXPECT_FALSE(GameProgress::ShouldSave);
}

TEST_F(WardrobeTest, AQuickCloseLeavesTheInputOn) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<VeInputManager>();
    flow->OnShowSkinWindow(0);
    flow->Hide();
    // The opening's delayed switch-off would land after the close.
    StepFrames(20);
    EXPECT_TRUE(input->InputDetectionActive);
}

} // namespace
