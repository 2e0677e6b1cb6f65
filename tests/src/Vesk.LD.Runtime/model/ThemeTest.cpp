/*
 * Covers the level's visual themes: choosing a theme, looking up its tiles, and moving walls
 * between their own block and a shared tile map. Units do not write to the map directly; they
 * record removals and writes by uid on the tile control, and a flush applies them later, at once
 * when loading for the game, or in paced steps during a bulk update. Theme choice and palettes are
 * static state, so many tests begin by loading a key, and units learn of a later change only
 * through an event. The rest checks material switching by theme, random mirroring and the theme
 * variants of tool icons.
 */
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/MaterialThemeExtraChanger.h"
#include "Vesk.LD.Runtime/model/MaterialThemeSettingsChanger.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileRandomRotation.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/CompositeCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/ui/Text.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using model_test::LevelFixture;

namespace {

// Keeps the global mode of one test from leaking into the next.
class ModeScope {
public:
    // Holds the mode until the end of the enclosing block, so a loop can use one scope for each
    // round.
    explicit ModeScope(GameMode mode) : saved_(GameLauncher::GameMode) { GameLauncher::GameMode = mode; }
    ~ModeScope() { GameLauncher::GameMode = saved_; }

private:
    GameMode saved_;
};

// Gives an empty string for a cell without a tile, so a missing tile fails the comparison instead
// of being dereferenced.
std::string TileName(const engine::TileMap& map, engine::Vector3Int cell) {
    auto tile = map.GetTile(cell);
    return tile ? tile->name : "";
}

class ThemeTest : public LevelFixture {
protected:
    // Palettes are loaded first, then the control, manager and map are nested in that order and
    // linked by hand. Tests can therefore flush with UpdateByCommands straight away, without
    // stepping a frame.
    void SetUp() override {
        LevelFixture::SetUp();
        TilesThemeSetting::InitSingleton();
        engine::GameObject* root = engine::GameObject::Create("Tile Themes");
        control = root->AddComponent<TileThemeControl>();
        themes = engine::GameObject::Create("Manager", root->transform())->AddComponent<TileThemeManager>();
        engine::GameObject* tiles = engine::GameObject::Create("Tile Map", themes->transform());
        map = tiles->AddComponent<engine::TileMap>();
        composite = tiles->AddComponent<engine::phys2d::CompositeCollider2D>();
        themes->tilemap = map;
        control->manager = themes;
        control->ldTool = tool;
        tool->tileThemeControl = control;
    }

    // A wall that wants the theme's tiles; it shows them only under a theme other than the default.
    WallUnit* ThemedWall(const GridRect& rect) {
        auto* wall = Place<WallUnit>(UnitType::Wall, rect);
        wall->ToggleState(Unit::TOGGLE_VISUAL, Unit::THEME);
        return wall;
    }

    // Counts the whole map, so a stray tile anywhere shows up as well as a missing one.
    int TileCount() const { return static_cast<int>(map->tileCount()); }

    TileThemeControl* control = nullptr;
    TileThemeManager* themes = nullptr;
    engine::TileMap* map = nullptr;
    engine::phys2d::CompositeCollider2D* composite = nullptr;
};

TEST_F(ThemeTest, KeysSelectThemesAndTheIndexCyclesThroughTheShippedPalettes) {
    // Five palettes plus the default, which has no palette of its own.
    ASSERT_EQ(TilesThemeSetting::ThemeCount, 6);
    TileThemeManager::LoadThemeKey("W02");
    EXPECT_EQ(TileThemeManager::ThemeIndex, 2);
    EXPECT_EQ(TileThemeManager::ThemeKey, "W02");
    EXPECT_EQ(TileThemeManager::ThemeNumber, 2);
    // An unknown key selects the default theme, and index, key and number change together.
    TileThemeManager::LoadThemeKey("W77");
    EXPECT_EQ(TileThemeManager::ThemeIndex, 0);
    EXPECT_EQ(TileThemeManager::ThemeKey, "W00");
    EXPECT_EQ(TileThemeManager::ThemeNumber, 0);
    EXPECT_TRUE(TileThemeManager::IsDefaultTheme());

    std::vector<std::string> keys;
    // Starts from index 0, so six steps visit the five palettes and come back to the default.
    for (int i = 0; i < 6; ++i) {
        TileThemeManager::GotoNextTheme();
        keys.push_back(std::to_string(TileThemeManager::ThemeIndex) + " " + TileThemeManager::ThemeKey + " " +
                       std::to_string(TileThemeManager::ThemeNumber));
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"1 W01 1", "2 W02 2", "3 W03 3", "4 W04 4", "5 W05 5", "0 W00 0"}));

    EXPECT_EQ(TilesThemeSetting::GetTile("W01", UnitType::Wall)->name, "W01_Wall");
    EXPECT_EQ(TilesThemeSetting::GetTile("W02", UnitType::Platform)->name, "W02_Platform");
    // The default theme has no tiles, and a palette has none for kinds it does not list; both give
    // null rather than a substitute.
    EXPECT_EQ(TilesThemeSetting::GetTile("W00", UnitType::Wall), nullptr);
    EXPECT_EQ(TilesThemeSetting::GetTile("W01", UnitType::Crate), nullptr);
}

// Blueprint walls are hidden in play: a shipped level whose theme lacks one of these tiles shows no
// such wall at all.
TEST_F(ThemeTest, EveryShippedLevelsThemeHasItsWallGlassAndPlatformTiles) {
    const std::filesystem::path root = std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == "main.zlv")
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the failure list the same from run to run.
    std::sort(files.begin(), files.end());
    // Guards against a wrong folder: with no files found, the loop below would check nothing and
    // pass.
    ASSERT_GE(files.size(), 30u);
    const std::pair<UnitType, const char*> kinds[] = {
        {UnitType::Wall, "Wall"}, {UnitType::Glass, "Glass"}, {UnitType::Platform, "Platform"}};
    std::vector<std::string> untiled;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.parent_path().lexically_relative(root).generic_string();
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto level = LevelData::ReadFile(bytes, file.string(), error);
        ASSERT_TRUE(level) << error;
        // A level without a key gets a text in its place, so it turns up readably in the list of
        // gaps.
        const std::string key = level->themeKey.value_or("(no theme key)");
        for (const auto& [type, kind] : kinds)
            if (!TilesThemeSetting::GetTile(key, type))
                untiled.push_back(name + " " + key + " " + kind);
    }
    // Comparing the full list with an empty one prints every gap in one run instead of stopping at
    // the first.
    EXPECT_EQ(untiled, std::vector<std::string>{});
}

TEST_F(ThemeTest, TheKeyLookupIsBuiltOnceAndAMissingAssetChangesNothing) {
    auto other = std::make_shared<TilesThemePalette>();
    other->key = "W77";
    engine::Resources::Register<TilesThemeSetting>(TilesThemeSetting::RESOURCE_NAME, [other] {
        auto asset = std::make_shared<TilesThemeSetting>();
        asset->palette.push_back({"W77", 7, other});
        return asset;
    });
    TilesThemeSetting::InitSingleton();
    // One palette plus the default. The count and the setting index follow the newly loaded asset,
    // while the lookup by key does not.
    EXPECT_EQ(TilesThemeSetting::ThemeCount, 2);
    EXPECT_EQ(TilesThemeSetting::GetSettingIndex("W77"), 0);
    // The second load's palettes never reach the lookup: the first load built it.
    EXPECT_EQ(TilesThemeSetting::paletteDict.count("W77"), 0u);
    EXPECT_EQ(TilesThemeSetting::paletteDict.count("W01"), 1u);

    // The loader now yields null. The load is then passed over and the count from the previous
    // asset stays.
    engine::Resources::Register<TilesThemeSetting>(TilesThemeSetting::RESOURCE_NAME,
                                                   [] { return std::shared_ptr<TilesThemeSetting>(); });
    TilesThemeSetting::InitSingleton();
    EXPECT_EQ(TilesThemeSetting::ThemeCount, 2);
}

TEST_F(ThemeTest, DamagedPalettesAreRefusedNamingTheEntry) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Text cut short, an unknown kind, a tile without a name and a colour of the wrong type. The
    // expected messages for the unknown kind and the missing name also give the position in
    // mainData.
    const std::vector<Case> cases{
        {"{", "is damaged"},
        {R"({"mainData": [{"type": "Roof", "ruleTile": {"name": "x"}}]})",
         "mainData[0]: unknown unit kind \"Roof\""},
        {R"({"mainData": [{"type": "Wall", "ruleTile": {"color": [1, 0, 0]}}]})",
         "mainData[0]: a tile needs a"},
        {R"({"mainData": [{"type": "Wall", "ruleTile": {"name": "x", "color": "red"}}]})",
         "\"color\" must be"},
    };
    for (const Case& c : cases) {
        // The error is announced before the call that logs it.
        ExpectError(c.error);
        EXPECT_EQ(TilesThemePalette::Parse(c.json, "test palette"), nullptr) << c.json;
    }
    auto fine = TilesThemePalette::Parse(
        R"({"key": "W09", "mainData": [{"type": "Wall", "ruleTile": {"name": "a", "color": [1, 0, 0]}},
                                        {"type": "Wall", "ruleTile": {"name": "b"}}]})",
        "test palette");
    ASSERT_NE(fine, nullptr);
    // When a kind is listed twice, the first entry wins.
    EXPECT_EQ(fine->GetTile(UnitType::Wall)->name, "a");
    // Three colour numbers are enough; alpha is then 1.
    EXPECT_EQ(fine->GetTile(UnitType::Wall)->color, engine::Color(1, 0, 0, 1));
}

TEST_F(ThemeTest, AMovedUnitErasesItsFirstBoxAndWritesOnlyItsLastOne) {
    TileThemeManager::LoadThemeKey("W01");
    WallUnit* wall = ThemedWall(GridRect({0, 0}, {1, 0}));
    ASSERT_TRUE(wall->inTileMode);
    control->UpdateByCommands();
    EXPECT_EQ(TileName(*map, {0, 0, 0}), "W01_Wall");
    EXPECT_EQ(TileCount(), 2);

    wall->MoveAndUpdate_GridRectTo({5, 0});
    wall->MoveAndUpdate_GridRectTo({10, 3});
    // The map still shows the box from the last flush, so that first box is the one to erase. The
    // stop at (5, 0) was never written and needs no removal, and only the last place is kept as a
    // write.
    ASSERT_EQ(control->removeDict.size(), 1u);
    EXPECT_EQ(control->removeDict.at(wall->uid()).bounds, (BoundsInt{{0, 0, 0}, {2, 1, 1}}));
    ASSERT_EQ(control->appendDict.size(), 1u);
    EXPECT_EQ(control->appendDict.at(wall->uid()).bounds, (BoundsInt{{10, 3, 0}, {2, 1, 1}}));
    control->UpdateByCommands();
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_FALSE(map->HasTile({5, 0, 0}));
    EXPECT_TRUE(map->HasTile({11, 3, 0}));
    EXPECT_EQ(TileCount(), 2);

    // A removal after a write of the same unit drops the write.
    TileThemeControl::SetTiles(77, UnitType::Wall, BoundsInt{{20, 20, 0}, {1, 1, 1}});
    // The two boxes do not overlap: the pending write is found by uid alone, so it goes even
    // though the removal covers other cells.
    TileThemeControl::RemoveTiles(77, BoundsInt{{30, 30, 0}, {1, 1, 1}});
    EXPECT_EQ(control->appendDict.count(77), 0u);
    control->UpdateByCommands();
    EXPECT_FALSE(map->HasTile({20, 20, 0}));
    EXPECT_TRUE(control->removeDict.empty());
}

TEST_F(ThemeTest, AWallRidingAParentDrawsItsOwnBlockInItsTileColourAndLeavesTheMap) {
    // The map stays put while the parent moves: the riding wall's tiles would stay behind.
    TileThemeManager::LoadThemeKey("W01");
    WallUnit* rider = ThemedWall(GridRect({0, 0}, {2, 0}));
    // The parent is left as a blueprint, so the three tiles counted below all belong to the rider.
    auto* parent = Place<WallUnit>(UnitType::Wall, GridRect({0, 4}, {0, 4}));
    control->UpdateByCommands();
    ASSERT_EQ(TileCount(), 3);
    engine::GameObject* block = rider->visualTF->gameObject();
    ASSERT_FALSE(block->activeSelf());

    // Gaining a parent takes the wall out of the map at the next flush, and its own block takes
    // over. The block wears the tile's colour, so the wall keeps its look.
    rider->SetParent(parent);
    control->UpdateByCommands();
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_EQ(TileCount(), 0);
    EXPECT_TRUE(block->activeSelf());
    const auto tile = TilesThemeSetting::GetTile("W01", UnitType::Wall);
    ASSERT_TRUE(tile);
    EXPECT_EQ(block->GetComponent<engine::SpriteRenderer>()->color, tile->color);
    EXPECT_EQ(rider->visualTF->localScale().x, 3.0f);
    EXPECT_EQ(rider->colliderTF->localScale().x, 3.0f);
    // Resized while riding, it still draws itself.
    rider->SetAndUpdate_GridRect(GridRect({0, 0}, {3, 0}));
    control->UpdateByCommands();
    EXPECT_EQ(TileCount(), 0);
    EXPECT_EQ(rider->visualTF->localScale().x, 4.0f);

    // Back on the layer, its tiles return and the block hides.
    rider->SetParent(nullptr);
    control->UpdateByCommands();
    // Four tiles and not three, because the size given while riding is the one written.
    EXPECT_EQ(TileCount(), 4);
    EXPECT_FALSE(block->activeSelf());
    // Without a theme it is a blueprint block again, in the blueprint's colour.
    rider->ToggleState(Unit::TOGGLE_VISUAL, Unit::BLUEPRINT);
    EXPECT_TRUE(block->activeSelf());
    // The block is shared by both looks, so the tile colour must be taken off again.
    EXPECT_NE(block->GetComponent<engine::SpriteRenderer>()->color, tile->color);
}

TEST_F(ThemeTest, AFlushRefreshesCollectedUnitsThenRemovesThenWrites) {
    TileThemeManager::LoadThemeKey("W01");
    WallUnit* kept = ThemedWall(GridRect({0, 0}, {1, 0}));
    auto* blueprint = Place<WallUnit>(UnitType::Wall, GridRect({0, 2}, {1, 2}));
    control->UpdateByCommands();
    ASSERT_EQ(TileCount(), 2);

    // Another unit's removal over the kept wall's cells and beyond.
    TileThemeControl::RemoveTiles(999, BoundsInt{{0, 0, 0}, {4, 3, 1}});
    // Collects the units in tile mode inside the rectangle, so that they write their tiles again
    // at the next flush.
    TileThemeControl::UpdateGridRect(GridRect({0, 0}, {3, 2}));
    ASSERT_EQ(control->updateUnits.size(), 1u) << "only tile-mode units are collected";
    EXPECT_EQ(control->updateUnits.begin()->second.Get(), kept);
    (void)blueprint;
    // The foreign removal covers the kept wall's cells. The refresh first records the wall's
    // tiles, the removal then clears the area, and the writes come last. With writes before
    // removals, the map would end up empty.
    control->UpdateByCommands();
    EXPECT_TRUE(map->HasTile({0, 0, 0}));
    EXPECT_TRUE(map->HasTile({1, 0, 0}));
    EXPECT_EQ(TileCount(), 2);
    EXPECT_TRUE(control->updateUnits.empty());
}

TEST_F(ThemeTest, EditModeFlushesEveryGapPlayFlushesOnceAndRebuildsColliders) {
    TileThemeManager::LoadThemeKey("W01");
    control->SetEditMode(true);
    // Recorded only; the map changes when the control next runs its check.
    ThemedWall(GridRect({0, 0}, {2, 0}));
    StepFrames(1);
    EXPECT_EQ(TileCount(), 3) << "the first check is due at once";
    const float flushedAt = engine::Time::time();

    ThemedWall(GridRect({0, 1}, {2, 1}));
    const int64_t start = engine::Time::frameCount();
    ASSERT_TRUE(StepUntil([&] { return TileCount() == 6; }, 100));
    // The next flush is the first frame past 0.4 s after the last one.
    EXPECT_GT(engine::Time::time(), flushedAt + 0.4f);
    // One frame earlier must still be within the limit, which pins the flush to the first frame
    // past it. A gap of 0.4 s is 25.6 frames, so that is the 26th.
    EXPECT_LE(engine::Time::time() - engine::Time::deltaTime(), flushedAt + 0.4f);
    EXPECT_GT(engine::Time::frameCount() - start, 20);

    ThemedWall(GridRect({0, 2}, {2, 2}));
    // Two walls have been flushed by now, yet the colliders are still behind, because flushing in
    // edit mode does not rebuild them.
    EXPECT_TRUE(composite->stale());
    // Entering play applies what is pending, here the third wall, and then rebuilds the colliders.
    // The nine tiles merge into one box of 3 by 3 cells.
    control->SetPlayMode(true);
    EXPECT_EQ(TileCount(), 9);
    EXPECT_EQ(composite->boxes(), (std::vector<engine::phys2d::CellBox>{{0, 0, 3, 3}}));
    EXPECT_FALSE(composite->stale());

    ThemedWall(GridRect({0, 5}, {0, 5}));
    StepSeconds(1.0);
    EXPECT_EQ(TileCount(), 9) << "no periodic flush while playing";

    // Leaving edit mode clears the map and also drops the write recorded during play, so nothing
    // comes back a second later.
    control->SetEditMode(false);
    EXPECT_EQ(TileCount(), 0);
    EXPECT_TRUE(control->appendDict.empty());
    StepSeconds(1.0);
    EXPECT_EQ(TileCount(), 0);
}

TEST_F(ThemeTest, LoadingForTheGameWritesAtOnceThroughTheFirstControl) {
    TileThemeManager::LoadThemeKey("W02");
    // In this mode there is no waiting for a flush: both calls change the map before they return,
    // and the dictionaries stay empty.
    ModeScope mode(GameMode::UeLoadLevel);
    TileThemeControl::SetTiles(1, UnitType::Wall, BoundsInt{{0, 0, 0}, {2, 2, 1}});
    EXPECT_EQ(TileName(*map, {1, 1, 0}), "W02_Wall");
    TileThemeControl::RemoveTiles(1, BoundsInt{{0, 0, 0}, {1, 2, 1}});
    // The removal covers one column of the 2 by 2 block, which leaves two tiles.
    EXPECT_EQ(TileCount(), 2);
    TileThemeControl::UpdateGridRect(GridRect({0, 0}, {5, 5}));
    EXPECT_TRUE(control->appendDict.empty());
    EXPECT_TRUE(control->removeDict.empty());
    EXPECT_TRUE(control->updateUnits.empty());
}

TEST_F(ThemeTest, UpdateNowPacesWritesAndCountsThemOnTheNotice) {
    engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
    // Made under the default theme, so that it records nothing itself.
    WallUnit* collected = ThemedWall(GridRect(60, 60));
    // Put in by hand, because UpdateGridRect collects only units in tile mode and this wall is not
    // in it.
    control->updateUnits.insert_or_assign(collected->GetInstanceID(), engine::Ref<Unit>(collected));
    TileThemeManager::LoadThemeKey("W01");
    for (int i = 0; i < 9; ++i)
        TileThemeControl::SetTiles(100 + i, UnitType::Wall, BoundsInt{{i, 0, 0}, {1, 1, 1}});
    // Covers the same cell as the first write but belongs to another uid, so that write stays
    // pending.
    TileThemeControl::RemoveTiles(500, BoundsInt{{0, 0, 0}, {1, 1, 1}});
    map->SetTile({40, 0, 0}, std::make_shared<engine::Tile>(engine::Tile{"old", {}}));
    // The tile named "old" is already on the map, so it shows whether this removal is carried out.
    TileThemeControl::RemoveTiles(501, BoundsInt{{40, 0, 0}, {1, 1, 1}});

    engine::Task<void> task = control->UpdateNow();
    DrawTextObject* notice = TextNotification::instance->textList->back().Get();
    ASSERT_NE(notice, nullptr);
    // The old tile is taken off the count. The first value is read before any frame passes,
    // because the first batch is written inside the call itself.
    std::vector<int> perFrame{TileCount() - 1};
    std::vector<std::string> texts{notice->mainLabel->text};
    // The bound on the list makes a task that never ends fail the test instead of hanging it.
    while (!task.IsCompleted() && perFrame.size() < 10) {
        StepFrames(1);
        perFrame.push_back(TileCount() - 1);
        texts.push_back(notice->mainLabel->text);
    }
    // Five tiles are written at a time: 5, then the other 4. One more frame passes before the text
    // changes to done.
    EXPECT_EQ(perFrame, (std::vector<int>{5, 9, 9}));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Load 5/9 tiles...", "Load 9/9 tiles...", "Load 9 tiles done!"}));
    EXPECT_TRUE(map->HasTile({40, 0, 0})) << "pending removals are dropped, not applied";
    EXPECT_TRUE(control->removeDict.empty());
    EXPECT_TRUE(control->appendDict.empty());
    EXPECT_EQ(control->updateUnits.size(), 1u) << "collected units stay for the next flush";
}

TEST_F(ThemeTest, UpdateNowWithNothingPendingOrNoNoticeServiceStillEnds) {
    // With nothing pending the task is finished as soon as it is returned.
    engine::Task<void> empty = control->UpdateNow();
    EXPECT_TRUE(empty.IsCompleted());
    TileThemeManager::LoadThemeKey("W01");
    for (int i = 0; i < 6; ++i)
        TileThemeControl::SetTiles(i + 1, UnitType::Wall, BoundsInt{{i, 0, 0}, {1, 1, 1}});
    engine::Task<void> task = control->UpdateNow();
    // Five of the six are on the map at once, and the sixth waits for the next frame.
    EXPECT_EQ(TileCount(), 5);
    // A write recorded while the bulk write waits is kept for the next flush.
    TileThemeControl::SetTiles(50, UnitType::Wall, BoundsInt{{50, 0, 0}, {1, 1, 1}});
    StepFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(TileCount(), 6);
    // The bulk write works on what was pending when it began, so uid 50 is neither written nor
    // lost.
    EXPECT_EQ(control->appendDict.count(50), 1u);
}

// A themed wall's tiles appear under a palette theme, follow the next theme and leave
// with the default one.
TEST_F(ThemeTest, AWallTurnsIntoTilesUnderAnotherThemeAndBack) {
    WallUnit* wall = ThemedWall(GridRect({2, 3}, {4, 3}));
    control->UpdateByCommands();
    EXPECT_FALSE(wall->inTileMode);
    EXPECT_EQ(TileCount(), 0);

    TileThemeManager::GotoNextTheme();
    EXPECT_FALSE(wall->inTileMode) << "stepping the theme raises nothing by itself";
    // The event makes the wall ask for tiles, and the flush after it puts them on the map. Without
    // the event the wall would go on showing its block.
    GameUtil::Dispatch(nullptr, LDEvent::ThemeChanged);
    control->UpdateByCommands();
    EXPECT_TRUE(wall->inTileMode);
    EXPECT_FALSE(wall->visualTF->gameObject()->activeSelf());
    EXPECT_EQ(TileCount(), 3);
    EXPECT_EQ(TileName(*map, {4, 3, 0}), "W01_Wall");

    TileThemeManager::GotoNextTheme();
    GameUtil::Dispatch(nullptr, LDEvent::ThemeChanged);
    control->UpdateByCommands();
    // The same three cells now hold the next theme's tile, so nothing of the old theme is left
    // over.
    EXPECT_EQ(TileName(*map, {2, 3, 0}), "W02_Wall");
    EXPECT_EQ(TileCount(), 3);

    // From the last palette theme the next one is the default.
    TileThemeManager::LoadThemeKey(TilesThemeSetting::GetKey(TilesThemeSetting::ThemeCount - 2));
    // The palettes are numbered from 0 without the default, so of six themes the last palette is
    // number 4, which is the count less two.
    TileThemeManager::GotoNextTheme();
    GameUtil::Dispatch(nullptr, LDEvent::ThemeChanged);
    control->UpdateByCommands();
    EXPECT_FALSE(wall->inTileMode);
    EXPECT_EQ(TileCount(), 0);
    EXPECT_TRUE(wall->visualTF->gameObject()->activeSelf());
}

TEST_F(ThemeTest, AUnitThatLeftTileModeAfterBeingCollectedWritesNoTiles) {
    TileThemeManager::LoadThemeKey("W01");
    WallUnit* wall = ThemedWall(GridRect({0, 0}, {1, 0}));
    control->UpdateByCommands();
    // The wall is collected while it still shows tiles and changes its look before the flush. The
    // refresh must go by the state at flush time, or the tiles would return on top of the
    // blueprint.
    TileThemeControl::UpdateGridRect(wall->gridRect());
    ASSERT_EQ(control->updateUnits.size(), 1u);
    wall->ToggleState(Unit::TOGGLE_VISUAL, Unit::BLUEPRINT);
    control->UpdateByCommands();
    EXPECT_EQ(TileCount(), 0);
    EXPECT_TRUE(wall->visualTF->gameObject()->activeSelf());
}

TEST_F(ThemeTest, TileMapsSpawnFromTheTemplateAndTheNewestManagerAndControlTakeOver) {
    // Without a template the call logs an error and returns null instead of making an empty map.
    ExpectError("no tile map template");
    EXPECT_EQ(themes->SpawnTileMap(), nullptr);
    engine::Template::Register("Test/Tile Map", "Tile Map", [](engine::GameObject& object) {
        object.AddComponent<engine::TileMap>()->cellSize = {2, 2, 1};
        object.AddComponent<engine::phys2d::CompositeCollider2D>();
    });
    // The unusual cell size of 2 by 2 shows that the result is a copy of this template and not a
    // default map.
    themes->tilemapPrefab = engine::Template::Load("Test/Tile Map");
    engine::TileMap* spawned = themes->SpawnTileMap();
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->gameObject()->activeInHierarchy());
    EXPECT_EQ(spawned->transform()->parent(), themes->transform());
    EXPECT_EQ(spawned->cellSize, engine::Vector3(2, 2, 1));
    EXPECT_NE(spawned, map);
    EXPECT_EQ(themes->tilemap.Get(), map) << "the caller keeps the spawned map";

    // These references turn false once their object is destroyed. The fixture's plain pointers
    // cannot tell, so the test does not use themes or control after the frame below.
    const engine::Ref<TileThemeManager> older = themes;
    const engine::Ref<TileThemeControl> olderControl = control;
    auto* newer = engine::GameObject::Create("Newer")->AddComponent<TileThemeManager>();
    auto* newerControl = engine::GameObject::Create("Newer Control")->AddComponent<TileThemeControl>();
    StepFrames(1);
    // After one frame the newer components are the instances in use and the older ones are gone.
    EXPECT_EQ(TileThemeManager::instance.Get(), newer);
    EXPECT_EQ(TileThemeControl::instance.Get(), newerControl);
    EXPECT_FALSE(older);
    EXPECT_FALSE(olderControl);
}

class MaterialChangerTest : public engine::testing::EngineTest {
protected:
    static std::shared_ptr<engine::Material> Mat(const char* name) {
        return std::make_shared<engine::Material>("Unlit/Color", name);
    }
    // Gives a new renderer with the materials a, b and c, so one changer's result cannot affect
    // the next.
    engine::MeshRenderer* ThreeSlots() {
        auto* renderer = engine::GameObject::Create("Renderer")->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterials({a, b, c});
        return renderer;
    }
    std::shared_ptr<engine::Material> a = Mat("a"), b = Mat("b"), c = Mat("c"), themed = Mat("themed");
};

TEST_F(MaterialChangerTest, TheExtraChangerStartsFromEmptySlotsTheSettingsChangerFromTheCurrentOnes) {
    TileThemeManager::ThemeKey = "W01";
    engine::MeshRenderer* extraTarget = ThreeSlots();
    auto* extra = extraTarget->gameObject()->AddComponent<MaterialThemeExtraChanger>();
    // Entries name their slot by index and their material by theme key. Slot 1 takes the W01
    // material although it is listed second, and slot 7 is skipped on a renderer with three. Slots
    // without an entry end up empty.
    extra->matSlots =
        std::vector<MaterialThemeListEntry>{{1, {{"W02", a}, {"W01", themed}}}, {7, {{"W01", b}}}};
    extra->SwitchToTheme();
    EXPECT_EQ(extraTarget->sharedMaterials(),
              (std::vector<std::shared_ptr<engine::Material>>{nullptr, themed, nullptr}));

    engine::MeshRenderer* settingsTarget = ThreeSlots();
    auto* changer = settingsTarget->gameObject()->AddComponent<MaterialThemeSettingsChanger>();
    auto slot0 = std::make_shared<MaterialThemeSettings>(MaterialThemeSettings{{{"W02", themed}}});
    auto slot1 = std::make_shared<MaterialThemeSettings>(MaterialThemeSettings{{{"W01", themed}}});
    // Here the position in the list is the slot. Slot 0 has nothing for W01 and slot 2 has no
    // settings, so both keep their material; the fourth entry has no slot to go to.
    changer->settings = std::vector<std::shared_ptr<MaterialThemeSettings>>{slot0, slot1, nullptr, slot1};
    changer->SwitchToTheme();
    EXPECT_EQ(settingsTarget->sharedMaterials(),
              (std::vector<std::shared_ptr<engine::Material>>{a, themed, c}));

    // Without a list nothing changes; Read lists the current slots under the default theme.
    auto* idle = ThreeSlots()->gameObject()->AddComponent<MaterialThemeExtraChanger>();
    idle->SwitchToTheme();
    EXPECT_EQ(idle->GetComponent<engine::Renderer>()->sharedMaterials().front(), a);
    // Fills the list from the renderer, so the current look becomes the entry for W00.
    idle->Read();
    ASSERT_EQ(idle->matSlots->size(), 3u);
    EXPECT_EQ((*idle->matSlots)[2].index, 2);
    EXPECT_EQ((*idle->matSlots)[2].GetMat("W00"), c);
}

TEST_F(MaterialChangerTest, TheEditorGetsOwnCopiesEveryOtherModeSharesTheMaterials) {
    TileThemeManager::ThemeKey = "W01";
    for (GameMode mode : {GameMode::LdEditLevel, GameMode::LdPlayLevel}) {
        // Restored at the end of each round, so the mode does not carry over into the next one.
        ModeScope scope(mode);
        engine::MeshRenderer* target = ThreeSlots();
        auto* extra = target->gameObject()->AddComponent<MaterialThemeExtraChanger>();
        extra->matSlots = std::vector<MaterialThemeListEntry>{{0, {{"W01", themed}}}, {2, {{"W01", b}}}};
        extra->SwitchToTheme();
        const auto& slots = target->sharedMaterials();
        ASSERT_EQ(slots.size(), 3u);
        // No entry names this slot, so it is empty in both modes.
        EXPECT_EQ(slots[1], nullptr);
        if (mode == GameMode::LdEditLevel) {
            // In the editor the slots hold copies, recognisable by the suffix in their name, so
            // changing one leaves the shared material alone. Code that compares materials by
            // pointer will not match there.
            EXPECT_NE(slots[0], themed);
            EXPECT_EQ(slots[0]->name, "themed (Instance)");
            EXPECT_EQ(slots[2]->name, "b (Instance)");
            EXPECT_TRUE(target->hasInstance());
        } else {
            EXPECT_EQ(slots[0], themed);
            EXPECT_EQ(slots[2], b);
            EXPECT_FALSE(target->hasInstance());
        }
    }
}

// MirrorY turns over z, not the height: the scale along y stays 1 in the mirroring cases.
TEST_F(MaterialChangerTest, RandomMirroringFlipsOnlyTheAxesOfItsType) {
    struct Case {
        TileRandomRotation::Type type;
        bool xMayFlip;
        bool zMayFlip;
    };
    const std::vector<Case> cases{{TileRandomRotation::Type::None, false, false},
                                  {TileRandomRotation::Type::MirrorX, true, false},
                                  {TileRandomRotation::Type::MirrorY, false, true},
                                  {TileRandomRotation::Type::MirrorXY, true, true}};
    for (const Case& c : cases) {
        engine::Template::Register("Test/Mirrored", "Mirrored", [type = c.type](engine::GameObject& object) {
            engine::GameObject* body = engine::GameObject::Create("Body", object.transform());
            // A start of 2 separates the outcomes: None leaves the 2, while a mirroring type
            // replaces the scale with 1 or -1 instead of multiplying it.
            body->transform()->SetLocalScale({2, 2, 2});
            auto* mirror = object.AddComponent<TileRandomRotation>();
            mirror->mainTF = body->transform();
            mirror->type = type;
        });
        auto prefab = engine::Template::Load("Test/Mirrored");
        bool xFlipped = false, zFlipped = false;
        // The outcome is random, so one copy proves little. If a flip is an even chance, 24 copies
        // without one happen about once in 17 million runs.
        for (int i = 0; i < 24; ++i) {
            engine::GameObject* copy = engine::Instantiate(*prefab);
            const engine::Vector3 scale = copy->transform()->GetChild(0)->localScale();
            if (c.type == TileRandomRotation::Type::None) {
                EXPECT_EQ(scale, engine::Vector3(2, 2, 2));
                continue;
            }
            EXPECT_EQ(scale.y, 1.0f);
            xFlipped |= scale.x == -1.0f;
            zFlipped |= scale.z == -1.0f;
            if (!c.xMayFlip) {
                EXPECT_EQ(scale.x, 1.0f);
            }
            if (!c.zMayFlip) {
                EXPECT_EQ(scale.z, 1.0f);
            }
        }
        // Over all copies an allowed axis must have flipped at least once and a forbidden one
        // never.
        EXPECT_EQ(xFlipped, c.xMayFlip) << static_cast<int>(c.type);
        EXPECT_EQ(zFlipped, c.zMayFlip) << static_cast<int>(c.type);
    }
}

class ThemeIconTest : public engine::testing::EngineTest {
protected:
    // Registers a named sprite under the path where the tool icons are looked up. The name is the
    // kind, an underscore and the theme number.
    void Icon(const char* name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        engine::Resources::Register<engine::Sprite>(std::string("Misc/ToolIcons/") + name,
                                                    [sprite] { return sprite; });
    }
};

TEST_F(ThemeIconTest, EachPaletteThemeGetsItsOwnIconOrTheThemeZeroOne) {
    Icon("Wall_0");
    Icon("Wall_2");
    Icon("Glass_1");
    const char* catalogue = R"({"toolList": [{"type": "Wall"}, {"type": "Glass"}, {"type": "Crate"}]})";
    model_test::UseCatalogue(catalogue);
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 2)->name, "Wall_0") << "no theme settings yet";

    TilesThemeSetting::InitSingleton();
    // The icon tables are built when a catalogue is loaded, so the same one has to be loaded again
    // after the themes are known.
    model_test::UseCatalogue(catalogue);
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 0)->name, "Wall_0");
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 1)->name, "Wall_0");
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Wall, 2)->name, "Wall_2");
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Glass, 1)->name, "Glass_1");
    // Neither Glass_2 nor Glass_0 exists, so there is nothing to fall back on. Glass_1 is not
    // offered for another theme.
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Glass, 2), nullptr);
    EXPECT_EQ(UnitSettings::GetSprite(UnitType::Crate, 1), nullptr);
}

TEST_F(ThemeIconTest, ThemeNumbersThatWouldShareKeysStopTheBuild) {
    Icon("Wall_0");
    model_test::UseCatalogue(R"({"toolList": [{"type": "Wall"}]})");
    auto palette = std::make_shared<TilesThemePalette>();
    // Two ways to fail: the number 1 given to both palettes, and a number of two digits.
    for (int32_t second : {1, 10}) {
        engine::Resources::Register<TilesThemeSetting>(TilesThemeSetting::RESOURCE_NAME, [palette, second] {
            auto asset = std::make_shared<TilesThemeSetting>();
            asset->palette = {{"W01", 1, palette}, {"W02", second, palette}};
            return asset;
        });
        TilesThemeSetting::InitSingleton();
        ExpectError(second == 1 ? "lists 1 twice in the tile theme numbers" : "has the number 10");
        model_test::UseCatalogue(R"({"toolList": [{"type": "Glass"}]})");
        // The refused catalogue lists only Glass. Wall being pickable still shows that the earlier
        // tables were not replaced or emptied.
        EXPECT_TRUE(UnitSettings::GetUnitPickable(UnitType::Wall)) << "the old tables stay";
    }
}

} // namespace
