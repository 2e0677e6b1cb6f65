// The level analyser over a level built by the editor's tool: the unit-type panel (shown kinds only,
// once each, by type value, five to a 220-wide column; refreshed only while on) and the rooms' ratio
// check (both outer framings, every corner on a wall, truncating halves).

#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerUnitCell.h"
#include "Vesk.LD.Runtime/model/CameraBoundsSettings.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/LevelPlay.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Places units through the level tool, runs the analyser over them and reads back what it shows:
// the cells and width of the panel, or the newest text notice. The fixture wires analyser, panel
// and canvas together by hand, starting switched off. Panel tests switch the analyser on and off
// around the placing, because a refresh has an effect only while it is on. The ratio test needs no
// panel; it builds one room at a time and clears the level between cases.
class LdLevelAnalyzerTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since tool() is handed to the analyser below.
        LevelPlayTest::SetUp();
        // Notice() reads the list of this component through its static instance, so it has to
        // exist before a ratio check.
        GameObject::Create("Notices")->AddComponent<TextNotification>();
        canvas = GameObject::Create("Analyzer Canvas");
        canvas->SetActive(false);
        GameObject* panelObject = GameObject::Create("Panel", canvas->transform());
        auto* rect = panelObject->AddComponent<ui::RectTransform>();
        gui = panelObject->AddComponent<LdLevelAnalyzerGui>();
        // Panel and cell node are both given here; the last test leaves them unset to have them
        // made.
        gui->panel = rect;
        gui->cellNode = GameObject::Create("Cells", panelObject->transform())->transform();
        analyzer = GameObject::Create("Analyzer")->AddComponent<LdLevelAnalyzer>();
        analyzer->tool = tool();
        analyzer->gui = gui;
        analyzer->extraCanvas = canvas;
    }
    // The types in child order, which is the order the panel made its cells in. Every child must
    // carry a cell component, as the result is used unchecked.
    std::vector<UnitType> Cells() const {
        std::vector<UnitType> types;
        for (int i = 0; i < gui->cellNode->childCount(); ++i)
            types.push_back(gui->cellNode->GetChild(i)->GetComponent<LdLevelAnalyzerUnitCell>()->unitType());
        return types;
    }
    float Width() const { return gui->panel->sizeDelta.x; }
    // The newest notice, or an empty string when the list is missing or has no entry.
    std::string Notice() const {
        const auto& list = TextNotification::instance->textList;
        return list && !list->empty() ? list->back()->mainLabel->text : std::string();
    }

    GameObject* canvas = nullptr;
    LdLevelAnalyzerGui* gui = nullptr;
    LdLevelAnalyzer* analyzer = nullptr;
};

TEST_F(LdLevelAnalyzerTest, ThePanelShowsEachShownKindOnceByValueInColumnsOfFive) {
    // Kinds every level holds and what is not saved stay out of the panel.
    PlaceWall(GridRect({0, 0}, {30, 0}));
    Place(UnitType::CameraBounds, GridRect({0, 0}, {29, 16}));
    Place(UnitType::PlayerCheckPoint, GridRect(2, 1));
    Place(UnitType::GeneralTriggerArea, GridRect(3, 1));
    analyzer->ToggleAnalyzer();
    EXPECT_TRUE(analyzer->IsToolActive());
    EXPECT_TRUE(Cells().empty());
    EXPECT_FLOAT_EQ(Width(), 0.0f);
    analyzer->ToggleAnalyzer();
    EXPECT_FALSE(analyzer->IsToolActive());

    // Deliberately not in value order, so that the comparison with `expected` proves the sorting.
    const std::vector<UnitType> kinds{UnitType::Crate,      UnitType::Toaster,      UnitType::KeyOrb,
                                      UnitType::PosGate,    UnitType::Button,       UnitType::Collectible,
                                      UnitType::JellyBlock, UnitType::ButterPaddle, UnitType::Deadly,
                                      UnitType::Damagable,  UnitType::CloudWall};
    // A step of 3 cells keeps the units apart. The eleven kinds stand at x = 5 to 35, the second
    // crate at 38, the glass at 41 and the later sensor at 44.
    int x = 5;
    for (UnitType kind : kinds) {
        ASSERT_NE(Place(kind, GridRect(x, 3)), nullptr) << UnitTypeExtensions::GetName(kind);
        x += 3;
    }
    // A second crate must not add a second cell: `expected` lists the crate once.
    ASSERT_NE(Place(UnitType::Crate, GridRect(x, 3)), nullptr);
    Unit* unsaved = Place(UnitType::Glass, GridRect(x + 3, 3));
    ASSERT_NE(unsaved, nullptr);
    unsaved->dontSave = true;

    // Off, nothing is refreshed.
    analyzer->Analyzer();
    EXPECT_TRUE(Cells().empty());
    // On, the current level shows at once.
    analyzer->ToggleAnalyzer();
    const std::vector<UnitType> expected{UnitType::Button,     UnitType::PosGate,      UnitType::CloudWall,
                                         UnitType::Damagable,  UnitType::Deadly,       UnitType::Toaster,
                                         UnitType::Crate,      UnitType::ButterPaddle, UnitType::Collectible,
                                         UnitType::JellyBlock, UnitType::KeyOrb};
    EXPECT_EQ(Cells(), expected);
    // Eleven cells at five to a column need three columns, and 3 × 220 = 660.
    EXPECT_FLOAT_EQ(Width(), 660.0f);

    // Turned off, the old cells stay until the next refresh while on.
    analyzer->DisableAnalyzer();
    // Placed while the analyser is off, so the panel still shows the old list until it is enabled
    // again.
    Place(UnitType::ToastSensor, GridRect(x + 6, 3));
    analyzer->Analyzer();
    EXPECT_EQ(Cells(), expected);
    analyzer->EnableAnalyzer();
    EXPECT_EQ(Cells().size(), expected.size() + 1);
}

TEST_F(LdLevelAnalyzerTest, TheRatioCheckWantsAWallAtEveryCornerOfBothOuterFramings) {
    struct Case {
        const char* name;
        Vector2Int rect2;
        Vector2Int rect3;
        // The corners left without a wall in this case.
        std::vector<Vector2Int> missing;
        bool valid;
    };
    // The room's centre is cell (10, 10); the walls stand at the corners of a 5 x 3 and an 8 x 6
    // framing. A width of 4 reaches the same columns as 5, a height of 2 the same rows as 3.
    const std::vector<Vector2Int> corners{{8, 11}, {12, 11}, {8, 9}, {12, 9},
                                          {6, 13}, {14, 13}, {6, 7}, {14, 7}};
    // Corners lie half a size from the centre in whole cells. 5 x 3 gives 2 and 1, so columns 8
    // and 12, rows 9 and 11; 8 x 6 gives 4 and 3, as does 9 x 7. In the last case 6 / 2 = 3 moves
    // the inner corners to columns 7 and 13, where no wall stands.
    const Case cases[] = {
        {"all corners", {5, 3}, {8, 6}, {}, true},
        {"halves truncate", {4, 2}, {9, 7}, {}, true},
        {"a corner of the inner framing", {5, 3}, {8, 6}, {{8, 9}}, false},
        {"a corner of the outer framing", {5, 3}, {8, 6}, {{14, 7}}, false},
        {"one column too narrow", {6, 3}, {8, 6}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Unit*> placed;
        for (const Vector2Int corner : corners)
            if (std::find(c.missing.begin(), c.missing.end(), corner) == c.missing.end())
                placed.push_back(PlaceWall(GridRect(corner)));
        auto* room =
            dynamic_cast<CameraBoundsUnit*>(Place(UnitType::CameraBounds, GridRect({0, 0}, {20, 20})));
        ASSERT_NE(room, nullptr);
        // Each room gets its own settings with a single entry, so no case sees the sizes of
        // another.
        auto settings = std::make_shared<CameraBoundsSettings>();
        CameraBoundsSettingEntry entry;
        entry.safeRect2 = c.rect2;
        entry.safeRect3 = c.rect3;
        settings->entries.push_back(entry);
        room->boundsSettings = settings;
        // The centre is set explicitly, because the wall positions in the table are worked out
        // from cell (10, 10).
        room->centerTF->SetPosition(WorldGrid::GetWorldPosByGridPos({10, 10}));
        placed.push_back(room);

        EXPECT_EQ(analyzer->RatioCheck(), c.valid);
        EXPECT_EQ(Notice(), c.valid ? LdLevelAnalyzer::kAllValid : LdLevelAnalyzer::kSomeInvalid);
        // Each unit leaves the layer grid while it is still alive and is then destroyed at once,
        // as no frame is stepped between cases. A wall left from an earlier case would fill the
        // corner that a later one leaves out, and a leftover room would spoil the check without
        // rooms below.
        for (Unit* unit : placed) {
            tool()->layerManager->RemoveUnit(unit);
            GameObject::DestroyImmediate(unit->gameObject());
        }
    }
    // A level without rooms passes.
    EXPECT_TRUE(analyzer->RatioCheck());
    // The last case ended with the other notice, so this text can only come from the new call.
    EXPECT_EQ(Notice(), LdLevelAnalyzer::kAllValid);
}

TEST_F(LdLevelAnalyzerTest, APanelWithoutItsPartsMakesThemAndFillsColumnsTopDown) {
    // As the editor scene builds it: the panel component alone on the analyser canvas.
    GameObject* bare = GameObject::Create("Extra Canvas");
    // Neither panel nor cell node is assigned; enabling the analyser has to create both.
    auto* own = bare->AddComponent<LdLevelAnalyzerGui>();
    analyzer->gui = own;
    analyzer->extraCanvas = bare;
    bare->SetActive(false);
    const std::vector<UnitType> kinds{UnitType::Button,     UnitType::PosGate, UnitType::Deadly,
                                      UnitType::Crate,      UnitType::Toaster, UnitType::KeyOrb,
                                      UnitType::Collectible};
    int x = 0;
    for (UnitType kind : kinds) {
        Place(kind, GridRect(x, 0));
        x += 3;
    }
    analyzer->EnableAnalyzer();
    ASSERT_TRUE(own->panel);
    ASSERT_TRUE(own->cellNode);
    EXPECT_FLOAT_EQ(own->panel->sizeDelta.x, 2 * LdLevelAnalyzerGui::kColumnWidth);
    ASSERT_EQ(own->cellNode->childCount(), 7);
    // The column is index / 5 and the row index % 5: cell 4 ends the first column, cell 5 starts
    // the second and cell 6 stands below it.
    struct Slot {
        int index;
        int column;
        int row;
    } slots[] = {{0, 0, 0}, {4, 0, 4}, {5, 1, 0}, {6, 1, 1}};
    // Positions are compared relative to the first cell, so a margin of the panel does not matter.
    const Vector2 origin = own->cellNode->GetChild(0)->GetComponent<ui::RectTransform>()->anchoredPosition;
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.index);
        const auto* rect = own->cellNode->GetChild(slot.index)->GetComponent<ui::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x - origin.x, slot.column * LdLevelAnalyzerGui::kColumnWidth);
        // Rows run downwards while y grows upwards, hence the minus.
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y - origin.y, -slot.row * LdLevelAnalyzerGui::kRowPitch);
    }
    // No icon atlas ships: the type's name on its colour.
    const auto* first = own->cellNode->GetChild(0)->GetComponent<LdLevelAnalyzerUnitCell>();
    EXPECT_EQ(first->unitType(), UnitType::Button);
    EXPECT_EQ(first->nameLabel->text, "Button");
    // A refresh replaces the cells and starts the columns again.
    analyzer->Analyzer();
    // The old cells must be gone within the same call, or there would be 14. If the cell count
    // carried on from 7, the first new cell would land in the second column and its x would differ
    // from the origin.
    EXPECT_EQ(own->cellNode->childCount(), 7);
    EXPECT_FLOAT_EQ(own->cellNode->GetChild(0)->GetComponent<ui::RectTransform>()->anchoredPosition.x,
                    origin.x);
}

} // namespace
