// The skin vendor, the milk bottle and a scene-loading building with the real cat: the vendor's
// verdicts over the code table (as logged), one move a frame, leaving part-way, the drink frame by
// frame, and a building area that asks for its scene once.

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/hub/WBMilkBottleFlow.h"
#include "game/hub/WBSkinVendorFlow.h"
#include "game/hub/WorldBaseBuilding.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "game/ui/menus/InGameUIManager.h"
#include "support/LevelPlay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class HubPlayTest : public LevelPlayTest {
protected:
    PlayerZuriUnit* catUnit = nullptr;
    PlayerToastUnit* toastUnit = nullptr;
    ZuriPlayerManager* registry = nullptr;

    void SetUp() override {
        LevelPlayTest::SetUp();
        GameProgress::instance()->LoadSave(1);
        PlaceWall(GridRect({0, 0}, {30, 0}));
        catUnit = dynamic_cast<PlayerZuriUnit*>(Place(UnitType::PlayerKitty, GridRect({10, 1}, {10, 1})));
        toastUnit = dynamic_cast<PlayerToastUnit*>(Place(UnitType::PlayerToast, GridRect({13, 1}, {13, 1})));
        ASSERT_TRUE(catUnit && toastUnit);
        catUnit->originPlayerToast = toastUnit->playerToast;
        GameObject* object = GameObject::Create("Players");
        registry = object->AddComponent<ZuriPlayerManager>();
        registry->mainPlayerUnit = catUnit;
        registry->toastPlayerUnit = toastUnit;
        registry->abilityManager = object->AddComponent<ZuriAbilitySettingManager>();
        registry->input = input();
        catUnit->ResetState();
        toastUnit->ResetState();
        registry->EnterPlayMode(true);
        StepFrames(2);
    }

    PlayerZuri* cat() const { return catUnit->playerZuri.Get(); }
};

class VendorTest : public HubPlayTest {
protected:
    void SetUp() override {
        HubPlayTest::SetUp();
        PlayerSkinVendorSettings::RegisterShipped();
        vendor = GameObject::Create("Skin Vendor Flow")->AddComponent<WBSkinVendorFlow>();
        for (int i = 0; i < WBSkinVendorFlow::TotalCount; ++i)
            vendor->images.emplace_back(GameObject::Create("Sign")->AddComponent<ui::Image>());
        vendor->runAnchor = {5, 1.5f, 0};
        vendor->spawnGiftAnchor = {5, 2, 0};
        vendor->showGiftAnchor = {5, 4, 0};
        vendor->anchorsSet = true;
    }

    // Input-script lines pressing the code's moves, one every `gap` frames from `frame` on.
    static std::string Moves(const std::string& code, int64_t frame, int gap = 4) {
        static const char* kKeys[] = {"Space", "Left", "Right"};
        std::string lines;
        for (char digit : code) {
            const char* key = kKeys[digit - '0'];
            lines += fmt::format("{} key down {}\n{} key up {}\n", frame, key, frame + 1, key);
            frame += gap;
        }
        return lines;
    }
    // Opens the vendor now and steps past its entry, so that moves are taken from the next frame.
    void Open() {
        vendor->Show();
        ASSERT_TRUE(StepUntil([&] { return !vendor->inTransition; }, 64));
    }

    WBSkinVendorFlow* vendor = nullptr;
};

TEST_F(VendorTest, TheTwelveMovesAreJudgedByTheCodeTableAsLogged) {
    struct Case {
        const char* code;
        const char* logged;
        const char* unlocked;
    };
    const Case cases[] = {
        {"112200112200", "Match: Duvev Skin 1", "Duvev Skin 1"},
        {"021021021021", "Match: Skin Bundle 1", "Toast Skin 1"},
        {"201201201201", "Match: Duvev Skin 3", "Duvev Skin 3"},
        // One move off, and a code in the other order: neither is in the table.
        {"112200112201", "Not Match: 112200112201", nullptr},
        {"002211002211", "Not Match: 002211002211", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClearLogs();
        Open();
        const int64_t start = Time::frameCount() + 2;
        ASSERT_TRUE(Script(Moves(c.code, start)));
        // Twelve moves at four frames apart, then the verdict and the sequence that follows it.
        StepFrames(12 * 4 + 2);
        EXPECT_TRUE(HasLog(c.logged, LogLevel::Info));
        EXPECT_EQ(CountLogs("Match: "), 1);
        ASSERT_TRUE(StepUntil([&] { return vendor->signIndex == 0 && !vendor->inTransition; }, 64 * 8));
        if (c.unlocked) {
            ASSERT_TRUE(StepUntil([&] { return GameProgress::IsUnlock(c.unlocked); }, 64 * 8));
        }
        // Cleared after the verdict: a new code can be entered at once.
        EXPECT_TRUE(vendor->signList.empty());
        vendor->Hide();
        StepFrames(40);
        EXPECT_FALSE(vendor->isWorking);
    }
}

TEST_F(VendorTest, OneMoveAFrameJumpBeforeLeftBeforeRight) {
    Open();
    const int64_t at = Time::frameCount() + 2;
    ASSERT_TRUE(
        Script(fmt::format("{0} key down Space\n{0} key down Left\n{0} key down Right\n"
                           "{1} key up Space\n{1} key up Left\n{1} key up Right\n"
                           "{2} key down Left\n{2} key down Right\n{3} key up Left\n{3} key up Right\n",
                           at, at + 1, at + 4, at + 5)));
    StepFrames(10);
    EXPECT_EQ(vendor->signList, (std::vector<int>{0, 1}));
    EXPECT_EQ(vendor->signIndex, 2);
}

TEST_F(VendorTest, LeavingAfterSixMovesKeepsThemUntilTheNextOpeningClearsThem) {
    Open();
    int64_t at = Time::frameCount() + 2;
    ASSERT_TRUE(Script(Moves("112200", at) + fmt::format("{} key down E\n{} key up E\n", at + 26, at + 27)));
    StepFrames(30);
    EXPECT_FALSE(vendor->isWorking);
    // Leaving does not judge the six moves, and the signs are gone.
    EXPECT_EQ(CountLogs("Match: "), 0);
    EXPECT_EQ(vendor->signList.size(), 6u);
    EXPECT_EQ(vendor->signIndex, 0);
    ASSERT_TRUE(StepUntil([&] { return !vendor->inTransition; }, 64));
    for (const auto& sign : vendor->images)
        EXPECT_EQ(sign->transform()->localScale(), Vector3::zero());
    // Moves pressed while away are not taken; the next opening starts from none.
    at = Time::frameCount() + 2;
    ASSERT_TRUE(Script(Moves("11", at)));
    StepFrames(10);
    EXPECT_EQ(vendor->signList.size(), 6u);
    Open();
    EXPECT_TRUE(vendor->signList.empty());
    at = Time::frameCount() + 2;
    ASSERT_TRUE(Script(Moves("112200112200", at)));
    StepFrames(12 * 4 + 2);
    EXPECT_TRUE(HasLog("Match: Duvev Skin 1", LogLevel::Info));
}

TEST_F(HubPlayTest, ABuildingAreaLoadsItsSceneOnceWhileTheCatStandsInIt) {
    GameObject* area = GameObject::Create("Building Area");
    auto* building = area->AddComponent<WorldBaseBuilding>();
    building->scene = "Assets/Scenes/Fixture Room.scene";
    auto* box = area->AddComponent<phys2d::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({3, 3});
    // Away from the cat first: Interact does nothing.
    area->transform()->SetPosition({25, 2, 0});
    LoadingManager::LoadingScenePath.clear();
    ASSERT_TRUE(Script(
        fmt::format("{0} key down E\n{1} key up E\n", Time::frameCount() + 3, Time::frameCount() + 4)));
    StepFrames(8);
    EXPECT_FALSE(building->playerZuri);
    EXPECT_TRUE(LoadingManager::LoadingScenePath.empty());

    // Over the cat: the first press asks for the scene and switches the area off.
    area->transform()->SetPosition(cat()->transform()->position());
    StepFrames(2);
    ASSERT_EQ(building->playerZuri.Get(), cat());
    // The loading screen is not part of this fixture: asking for it is what the area does.
    ExpectError("\"Zuri Loading Screen\" is not registered");
    const int64_t at = Time::frameCount() + 2;
    ASSERT_TRUE(Script(fmt::format("{0} key down E\n{1} key up E\n{2} key down E\n{3} key up E\n", at, at + 1,
                                   at + 6, at + 7)));
    StepFrames(3);
    EXPECT_EQ(LoadingManager::LoadingScenePath, "Assets/Scenes/Fixture Room.scene");
    EXPECT_FALSE(building->enabled());
    LoadingManager::LoadingScenePath.clear();
    StepFrames(8);
    EXPECT_TRUE(LoadingManager::LoadingScenePath.empty()) << "asked a second time";
}

class DrinkTest : public HubPlayTest {
protected:
    void SetUp() override {
        HubPlayTest::SetUp();
        bottle = GameObject::Create("Milk Bottle 1")->AddComponent<SkinnedMeshRenderer>();
        drink = GameObject::Create("Milk Bottle Flow")->AddComponent<WBMilkBottleFlow>();
        drink->milkBottle = bottle;
        drink->zuriDrinkPos = {6, 1.45f, 0};
        drink->hasDrinkPos = true;
        // The cat faces right, away from the bottle, at a depth of its own.
        cat()->transform()->SetPosition({8, 1.5f, 0.25f});
        InGameUIManager::ListenToInput = true;
    }

    SkinnedMeshRenderer* bottle = nullptr;
    WBMilkBottleFlow* drink = nullptr;
};

TEST_F(DrinkTest, TheCatDrinksForTwoSecondsAtTheSpotThenGetsItsInputBack) {
    ASSERT_TRUE(cat()->IsFacingRight);
    const int64_t start = Time::frameCount();
    drink->PlayDrinkMilk();
    // At once: facing left, frozen at the spot, the menus deaf, the bottle full.
    EXPECT_FALSE(cat()->IsFacingRight);
    EXPECT_EQ(cat()->transform()->position(), drink->zuriDrinkPos);
    EXPECT_FALSE(InGameUIManager::ListenToInput);
    EXPECT_TRUE(drink->isDrinking);
    EXPECT_FLOAT_EQ(bottle->GetBlendShapeWeight(0), 0);

    // A second request while drinking is dropped: the bottle goes on emptying.
    StepFrames(64);
    const float half = bottle->GetBlendShapeWeight(0);
    EXPECT_NEAR(half, 50, 2);
    drink->PlayDrinkMilk();
    StepFrames(1);
    EXPECT_GT(bottle->GetBlendShapeWeight(0), half);

    // 2 s is 128 frames: the drink ends at the tween's nominal time, not later.
    ASSERT_TRUE(StepUntil([&] { return !drink->isDrinking; }, 200));
    EXPECT_EQ(Time::frameCount() - start, 128);
    EXPECT_EQ(EventCount("GameEvent.ShowOnScreenMenuButton"), 1);
    EXPECT_TRUE(InGameUIManager::ListenToInput);
    // At the spot's x and y with the cat's own depth from before.
    const Vector3 at = cat()->transform()->position();
    EXPECT_FLOAT_EQ(at.x, drink->zuriDrinkPos.x);
    EXPECT_FLOAT_EQ(at.y, drink->zuriDrinkPos.y);
    EXPECT_FLOAT_EQ(at.z, 0.25f);
    // Empty but for the drain's last step, which the refill replaces.
    EXPECT_NEAR(bottle->GetBlendShapeWeight(0), 100, 1);
    // The refill runs on its own after the drink: 0.1 s later for 0.2 s.
    StepFrames(6);
    EXPECT_NEAR(bottle->GetBlendShapeWeight(0), 100, 1);
    StepFrames(14);
    EXPECT_NEAR(bottle->GetBlendShapeWeight(0), 0, 0.01f);
}

} // namespace
} // namespace engine::testing
