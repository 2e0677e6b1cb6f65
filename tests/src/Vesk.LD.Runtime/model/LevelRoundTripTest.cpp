/*
 * Builds a level with triggers, a path and a note outside ASCII, saves it, loads the file into
 * emptied layers and saves once more, and asks for the same text both times. The fixture adds a
 * data control to the shared tool and swaps in a catalogue that knows the path kind. BuildLevel
 * fills the layers, the data control moves units to and from a LevelData, and the data manager
 * moves that to and from disk. The numbers the test expects come from BuildLevel, so the two have
 * to change together.
 */
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/NoteUnit.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "engine/core/Template.h"
#include "engine/render/Texture2D.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Text.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Written as hex escapes so that the bytes do not depend on the source file's encoding; it has
// sequences of two, three and four bytes. A hex escape runs on over following hex digits, so a
// digit or a letter from a to f must not come straight after one.
const char* kNote = "K\xC3\xA4se & Toast \xE2\x80\x94 \xE7\x8C\xAB\xE3\x81\xAE\xE9\x81\x93 \xF0\x9F\x8D\x9E";

// Tile(20, 0) runs from (20, 0) to (21, 1).
GridRect Tile(int x, int y) {
    return GridRect({x, y}, {x + 1, y + 1});
}

class LevelRoundTripTest : public LevelFixture {
protected:
    // The base set-up installs its own catalogue and creates the tool, so it has to run first. The
    // catalogue is then replaced before a unit is placed; this one has the path kind on a Tube
    // layer and no buttons.
    void SetUp() override {
        LevelFixture::SetUp();
        model_test::RegisterTestPath();
        model_test::UseCatalogue(R"({
          "prefabList": [
            {"type": "Gate", "layer": "Base", "prefab": "Test/Gate"},
            {"type": "Wall", "layer": "Wall", "prefab": "Units/Wall"},
            {"type": "PlayerCheckPoint", "layer": "Base", "prefab": "Units/Player Check Point"},
            {"type": "CameraBounds", "layer": "CameraBounds", "prefab": "Units/Camera Bounds"},
            {"type": "Note", "layer": "Note", "prefab": "Units/Note"},
            {"type": "KeyReference", "layer": "Note", "prefab": "Units/Key Reference"},
            {"type": "HintSprite", "layer": "Note", "prefab": "Units/Hint Sprite"},
            {"type": "WireBody", "layer": "Tube", "prefab": "Test/Path"},
            {"type": "LevelData", "layer": "Note", "prefab": "Units/Level Data"}
          ],
          "unitLayerOrderList": ["Wall", "Base", "Tube", "CameraBounds", "Note"]
        })");
        data = tool->gameObject()->AddComponent<LdDataControl>();
        data->tool = tool;
        tool->dataControl = data;
    }

    // Places eleven units to be saved: two walls, a room, two check points, a hint, a key, two
    // gates, a path and a note. The path's two ends are marked dontSave and are not among them.
    void BuildLevel() {
        Place<WallUnit>(UnitType::Wall, GridRect({0, -1}, {19, -1}));
        Place<WallUnit>(UnitType::Wall, GridRect({-1, 0}, {-1, 9}))
            ->ToggleState(Unit::TOGGLE_VISUAL, Unit::THEME);
        auto* room = Place<CameraBoundsUnit>(UnitType::CameraBounds, GridRect({0, 0}, {19, 9}));
        auto* start = Place<PlayerCheckPointUnit>(UnitType::PlayerCheckPoint, GridRect(2, 0));
        auto* later = Place<PlayerCheckPointUnit>(UnitType::PlayerCheckPoint, GridRect(12, 0));
        auto* hint = Place<HintUnit>(UnitType::HintSprite, GridRect(5, 3));
        // The room gets three targets and the key below gets two; the test looks for these numbers
        // after loading.
        ITriggerUtil::AddTarget(*room, *start);
        ITriggerUtil::AddTarget(*room, *later);
        ITriggerUtil::AddTarget(*room, *hint);
        auto* key = Place<KeyReferenceUnit>(UnitType::KeyReference, GridRect(8, 8));
        key->SetProperty(KeyReferenceUnit::REFERENCE_KEY, "Door");
        key->SetProperty(KeyReferenceUnit::DELAY, "1.5");
        ITriggerUtil::AddTarget(*key, *Place<GateUnit>(UnitType::Gate, GridRect(14, 2)));
        ITriggerUtil::AddTarget(*key, *Place<GateUnit>(UnitType::Gate, GridRect(16, 2)));
        // Does not go through Place, because the coordinate list has to be set after InitUnitData
        // and before the manager gets the unit. The path runs through four tiles, from (20, 0)
        // over (22, 0) and (22, 2) to (24, 2).
        auto* path = dynamic_cast<SplineBaseUnit*>(tool->Instantiate(UnitType::WireBody));
        path->InitUnitData(Tile(20, 0));
        path->SetCoordinateList({Tile(20, 0), Tile(22, 0), Tile(22, 2), Tile(24, 2)});
        manager->SetUnit(path);
        path->UpdateVisual();
        auto* note = Place<NoteUnit>(UnitType::Note, GridRect({1, 6}, {4, 7}));
        note->SetNote(kNote);
    }

    // Reads in binary so that the comparison sees the bytes as stored. A file that can't be opened
    // gives an empty string, on which the searches in the test then fail.
    std::string FileText(const std::string& levelName) {
        std::ifstream in(dataDir() / "Levels" / "Main" / levelName / "main.zlv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    LdDataControl* data = nullptr;
};

// Positions of the texts in order; npos where one is missing or out of order.
bool InOrder(const std::string& text, std::size_t from, const std::vector<std::string>& keys) {
    std::size_t at = from;
    for (const std::string& key : keys) {
        // The quotes keep "uid" from matching inside "parentUid". The search goes on from the
        // start of the last match, not from behind it, so a key listed twice in a row would match
        // the same place. A key may also be found in a later record than the one before it.
        at = text.find("\"" + key + "\"", at);
        if (at == std::string::npos)
            return false;
    }
    return true;
}

TEST_F(LevelRoundTripTest, ABuiltLevelSavedReadLoadedAndSavedAgainGivesTheSameFile) {
    BuildLevel();
    // Comes before the first use of openedFolder below.
    LdDataManager::ReadInitData();
    LevelData first("Round Trip");
    data->SaveInto(first);
    ASSERT_EQ(first.unitDataList.size(), 11u);
    LdDataManager::openedFolder->levelNameList.push_back(first.name);
    ASSERT_TRUE(LdDataManager::SaveLevelThumbnail(engine::Texture2D(576, 324), first.name));
    // Gets a copy, so first stays the test's own value for the uid check after reading.
    ASSERT_TRUE(LdDataManager::SaveLevelToMainFolder(std::make_shared<LevelData>(first)));
    ASSERT_TRUE(LdDataManager::SaveLevelData(first));
    const std::string firstText = FileText("Round Trip");
    EXPECT_TRUE(InOrder(firstText, 0,
                        {"LevelData", "uid", "timestamp", "name", "versionNumber", "Major", "Minor", "Build",
                         "themeKey", "unitDataList", "allUnitsbounds"}));
    // The search for record members starts here, because "uid" also stands among the level's own
    // members further up.
    const std::size_t firstRecord = firstText.find("\"unitDataList\"");
    EXPECT_TRUE(InOrder(firstText, firstRecord,
                        {"uid", "parentUid", "type", "gridRect", "start", "x", "y", "end", "refUIDs",
                         "intDict", "stringDict", "vector3s"}));
    EXPECT_NE(firstText.find(kNote), std::string::npos) << "UTF-8 is kept as it is";

    // Empties the layers and lets a frame pass before loading, so that the units found below come
    // from the file and not from BuildLevel.
    manager->ClearLayers();
    StepFrames(1);
    const std::shared_ptr<LevelData> back = LdDataManager::GetLevelData("Round Trip");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "Round Trip") << "the name comes from the folder";
    EXPECT_EQ(back->uid, first.uid);
    engine::Task<void> load = data->LoadData(back);
    // Loading is a task that runs on over frames, so the test has to step until it completes.
    // Whether it failed is asked separately.
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 20));
    ASSERT_FALSE(load.IsFaulted());

    ASSERT_EQ(manager->GetUnits(UnitType::Note).size(), 1u);
    auto* note = dynamic_cast<NoteUnit*>(manager->GetUnits(UnitType::Note).front());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->mainLabelA->text, kNote);
    for (Unit* unit : manager->GetUnits(UnitType::KeyReference)) {
        auto* key = dynamic_cast<KeyReferenceUnit*>(unit);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->TriggerSource()->targets->size(), 2u);
        EXPECT_EQ(key->GetProperty(KeyReferenceUnit::DELAY), std::optional<std::string>("1.5"));
    }
    for (Unit* unit : manager->GetUnits(UnitType::CameraBounds)) {
        EXPECT_EQ(dynamic_cast<CameraBoundsUnit*>(unit)->TriggerSource()->targets->size(), 3u);
    }
    ASSERT_EQ(manager->GetUnits(UnitType::WireBody).size(), 1u);
    EXPECT_EQ(
        dynamic_cast<SplineBaseUnit*>(manager->GetUnits(UnitType::WireBody).front())->coordinateList->size(),
        4u);

    // Saves into the level that was read, so its uid goes back into the file. The whole text is
    // compared, timestamp included, so a save that put in a new time would fail here.
    data->SaveInto(*back);
    ASSERT_TRUE(LdDataManager::SaveLevelData(*back));
    EXPECT_EQ(FileText("Round Trip"), firstText);
}

} // namespace
