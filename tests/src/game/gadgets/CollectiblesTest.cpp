// Collectibles and unlockable items against real contacts: taken once and only by the cat, untaken by
// the respawn reset, taken back by a dead zone only from its open side; an item's collection in its
// order of sound, event, unlock, save, notice and dialog, and its "Unlock Type" writing the dialog key.

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/collectibles/Collectible.h"
#include "game/gadgets/collectibles/CollectibleDeadZone.h"
#include "game/gadgets/collectibles/CollectibleDeadZoneUnit.h"
#include "game/gadgets/collectibles/CollectibleUnit.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/gadgets/collectibles/UnlockableItemVisual.h"
#include "game/gadgets/collectibles/UnlockableItemVisualLoader.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "game/services/GameProgress.h"
#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

// Units are instantiated from their templates onto grid cells, put into play, and touched by
// moving the cat, the toast or the token itself into contact. A few frames are stepped after each
// move so that physics can report the contact before the state is read.
class CollectiblesTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        // The floor's top is at -1 + 2/2 = 0, level with the lower edge of grid row 0, and it
        // reaches from x -30 to 30.
        MakeBlock("Floor", {0, -1}, {60, 2});
    }
    // U has to be a component on the template's root object, and the path has to be one that
    // RegisterAll has registered.
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
    static Vector2 At(const Component* component) {
        const Vector3 p = component->transform()->position();
        return {p.x, p.y};
    }
};

TEST_F(CollectiblesTest, TakenOnceByTheCatAndUntakenByTheRespawnReset) {
    auto* unit = Place<CollectibleUnit>(CollectibleUnit::kTemplatePath, GridRect(4, 0));
    unit->EnterPlayState();
    Collectible* token = unit->collectible.Get();
    PlayerToast* toast = MakeToast({-4, 0.4f});
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    // The toast takes nothing.
    MoveTo(toast, At(token));
    StepFrames(3);
    EXPECT_FALSE(unit->IsCollected());
    // The toast leaves first, so the contact that follows is the cat's alone.
    MoveTo(toast, {-4, 0.4f});
    MoveTo(cat, At(token));
    StepFrames(2);
    EXPECT_TRUE(unit->IsCollected());
    // The model shrinks away after its delay; the object stays where it was.
    StepSeconds(1.1);
    EXPECT_NEAR(token->visualTF->localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(token->gameObject()->activeInHierarchy());
    // The cat leaves and comes back to make a second, separate contact with a token that is
    // already taken.
    MoveTo(cat, {-8, 0.4f});
    StepFrames(2);
    MoveTo(cat, At(token));
    StepFrames(2);
    EXPECT_TRUE(unit->IsCollected());

    // The cat died: the respawn reset untakes it at its start, shown again.
    MoveTo(cat, {-8, 0.4f});
    // The cat is away before the reset; standing on the token it could take it again at once, and
    // the check for "untaken" would fail.
    unit->ResetRespawnState();
    unit->EnterRespawnState();
    EXPECT_FALSE(unit->IsCollected());
    EXPECT_EQ(token->visualTF->localScale(), Vector3::one());
    StepFrames(2);
    MoveTo(cat, At(token));
    StepFrames(2);
    EXPECT_TRUE(unit->IsCollected());

    // The edit state switches its contact off.
    unit->ResetState();
    EXPECT_FALSE(unit->IsCollected());
    EXPECT_FALSE(token->mainCollider->enabled());
}

TEST_F(CollectiblesTest, ADeadZoneTakesItBackOnlyFromItsOpenSide) {
    // One approach: where the token starts, the point on the zone's edge it is then carried to,
    // and whether it must be sent back.
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 edge;
        bool sentHome;
    };
    // The zone spans x 10..14, y 0..2, its open side up: a collectible coming down onto its top edge
    // is sent home; one coming in at its bottom edge, or at its side level with its centre, stays.
    for (const Case& c : {Case{"from above", {12, 3.2f}, {12, 2.2f}, true},
                          Case{"from below", {12, -1.2f}, {12, -0.2f}, false},
                          Case{"level", {8.2f, 1.0f}, {9.8f, 1.0f}, false}}) {
        SCOPED_TRACE(c.name);
        auto* zoneUnit = Place<CollectibleDeadZoneUnit>(CollectibleDeadZoneUnit::kTemplatePath,
                                                        GridRect({10, 0}, {13, 1}));
        // The unit is made at column 30, far from the zone, and its token is moved to the starting
        // point only afterwards.
        auto* unit = Place<CollectibleUnit>(CollectibleUnit::kTemplatePath, GridRect(30, 0));
        Collectible* token = unit->collectible.Get();
        // The move comes before EnterPlayState because the place held at that moment is the home
        // the token must return to.
        token->transform()->SetPosition({c.from.x, c.from.y, 0});
        unit->EnterPlayState();
        const Vector3 home = token->transform()->position();
        StepFrames(2);
        // Carried onto the zone's edge (as by a moving gate).
        const Vector3 edge{c.edge.x, c.edge.y, 0};
        // The edge points lie 0.2 outside the zone, so it is the token's collider that touches it
        // and not its centre: 2.2 over the top at 2, for example.
        token->transform()->SetPosition(edge);
        StepFrames(2);
        if (c.sentHome) {
            EXPECT_FALSE(token->mainCollider->enabled());
            // The two waits lie on either side of the 0.6 s return: at 0.55 s the token still
            // hangs at the edge with its collider off, and at 0.65 s it is home with the collider
            // on.
            StepSeconds(0.55);
            EXPECT_EQ(token->transform()->position(), edge);
            StepSeconds(0.1);
            EXPECT_EQ(token->transform()->position(), home);
            EXPECT_TRUE(token->mainCollider->enabled());
        } else {
            // One second is well past the 0.6 s a return takes, so a late one would show.
            StepSeconds(1);
            EXPECT_EQ(token->transform()->position(), edge);
            EXPECT_TRUE(token->mainCollider->enabled());
        }
        // Both units go before the next case, which places a new zone on the same cells.
        DestroyImmediate(zoneUnit->gameObject());
        DestroyImmediate(unit->gameObject());
        StepFrames(1);
    }
}

TEST_F(CollectiblesTest, OneRidingAGateIntoADeadZoneComesHomeOnlyFromTheOpenSide) {
    // A gate 1 x 2 cells carries the collectible standing on it 4 units up or down into a zone
    // spanning y 6..8, its open side up.
    for (const bool fromAbove : {true, false}) {
        SCOPED_TRACE(fromAbove ? "from above" : "from below");
        auto* zoneUnit = Place<CollectibleDeadZoneUnit>(CollectibleDeadZoneUnit::kTemplatePath,
                                                        GridRect({10, 6}, {13, 7}));
        // From above, the gate fills rows 9 and 10 and the token row 11; from below, rows 1 and 2
        // and row 3. Four units of travel bring the token to row 7 either way, inside the zone, so
        // the two cases differ only in the side of entry.
        const int gateRow = fromAbove ? 9 : 1;
        auto* gateUnit =
            Place<PosGateUnit>(PosGateUnit::kTemplatePath, GridRect({11, gateRow}, {11, gateRow + 1}));
        // The offset is set on the gate itself and must then be written into the unit's data by
        // the call below.
        gateUnit->gate->toggleOffset = {0, fromAbove ? -4.0f : 4.0f, 0};
        gateUnit->SaveGateOffsetToUnitData();
        gateUnit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 3);
        auto* unit = Place<CollectibleUnit>(CollectibleUnit::kTemplatePath, GridRect(11, gateRow + 2));
        // Parenting is what makes the token ride along when the gate moves.
        unit->SetParent(gateUnit);
        Collectible* token = unit->collectible.Get();
        gateUnit->EnterPlayState();
        unit->EnterPlayState();
        StepFrames(2);
        const Vector3 home = token->transform()->position();
        PositionGate* gate = gateUnit->gate.Get();
        gate->SetState(true);
        // Stops at the frame in which the zone switches the collider off, so the place of capture
        // can be read. From below that does not happen, and the loop runs its full 80 frames.
        for (int i = 0; i < 80 && token->mainCollider->enabled(); ++i)
            StepFrames(1);
        if (fromAbove) {
            ASSERT_FALSE(token->mainCollider->enabled()) << "taken back on the way down";
            const Vector3 taken = token->transform()->position();
            EXPECT_LT(taken.y, home.y);
            // Home is a world position: the token returns to where it started, although the gate
            // carrying it has moved on.
            StepSeconds(0.65);
            EXPECT_EQ(token->transform()->position(), home) << "home 0.6 s later";
            EXPECT_TRUE(token->mainCollider->enabled());
        } else {
            StepSeconds(1.2);
            EXPECT_TRUE(token->mainCollider->enabled());
            // The full 4 units of gate travel show that the zone neither held the token nor sent
            // it back.
            EXPECT_NEAR(token->transform()->position().y, home.y + 4, 1e-3f) << "carried on, kept";
        }
        DestroyImmediate(zoneUnit->gameObject());
        DestroyImmediate(gateUnit->gameObject());
        StepFrames(1);
    }
}

TEST_F(CollectiblesTest, TheDeadZonesOpenSideTurnsWithItsFacing) {
    auto* zoneUnit =
        Place<CollectibleDeadZoneUnit>(CollectibleDeadZoneUnit::kTemplatePath, GridRect({10, 0}, {13, 1}));
    struct Row {
        int facing;
        Vector3 offset;
        bool open;
    };
    // Facings 0 to 3 open up, right, down and left, a quarter turn clockwise each. The offset (3,
    // 0, 0) at facing 0 is level with the zone and counts as closed, like the level approach
    // above.
    for (const Row& row : {Row{0, {0, 1, 0}, true}, Row{0, {0, -1, 0}, false}, Row{0, {3, 0, 0}, false},
                           Row{1, {1, 0, 0}, true}, Row{1, {0, 1, 0}, false}, Row{2, {0, -1, 0}, true},
                           Row{3, {-1, 0, 0}, true}, Row{3, {1, 0, 0}, false}}) {
        SCOPED_TRACE(row.facing);
        zoneUnit->SetToggleStateDataInternal(Unit::TOGGLE_DIRECTION_4, row.facing);
        EXPECT_EQ(zoneUnit->deadZone->IsOnOpenSide(row.offset), row.open);
    }
    // A turned zone keeps its rectangle in its own frame: 4 × 2 cells turned a quarter are 2 × 4 on
    // the grid and 4 × 2 again along the zone.
    zoneUnit->unitData.intDict->insert_or_assign(Unit::TOGGLE_DIRECTION_4, 1);
    zoneUnit->unitData.gridRect = GridRect({10, 0}, {11, 3});
    // Facing and rectangle were written straight into the data, without the unit's setters, so the
    // size has to be worked out from the data here: 2 × 4 cells with facing 1 give 4 × 2.
    const Vector2 size = zoneUnit->SetVisualSize();
    const Vector2 world = GridRect({10, 0}, {13, 1}).worldSize();
    EXPECT_EQ(size, world);
}

// PlaceItem sets up an item through the same properties and toggles the edit menu uses, and
// Collect sends the cat onto it and returns what the play trace recorded, in order. Comparing
// those lines as a whole checks both which steps happened and their sequence.
class UnlockableItemTest : public CollectiblesTest {
protected:
    void SetUp() override {
        CollectiblesTest::SetUp();
        GameObject::Create("Notifications")->AddComponent<TextNotification>();
    }
    UnlockableItemUnit* PlaceItem(const std::string& key, int unlockType, const std::string& dialog) {
        auto* unit = Place<UnlockableItemUnit>(UnlockableItemUnit::kTemplatePath, GridRect(4, 0));
        // The dialog is written before the unlock type, because type 0 replaces it with the skin
        // dialog while type 1 keeps it.
        unit->SetProperty(UnlockableItemUnit::INPUT_DIALOG_KEY, dialog);
        unit->ToggleState(UnlockableItemUnit::TOGGLE_UNLOCK_TYPE, unlockType);
        unit->SetProperty(UnlockableItemUnit::INPUT_ITEM_KEY, key);
        return unit;
    }
    // The trace lines of one collection, without frame numbers and positions.
    std::vector<std::string> Collect(UnlockableItemUnit* unit, PlayerZuri* cat) {
        // The trace is opened just before the cat moves and closed before it leaves, so it holds
        // one visit and no setup.
        PlayTrace::OpenMemory();
        MoveTo(cat, At(unit));
        // One second outlasts the wait between the collection and its dialog.
        StepSeconds(1);
        PlayTrace::Close();
        std::vector<std::string> lines;
        // The steps of the collection itself, the save by its kind alone (its path is the test's).
        for (const std::string& line : PlayTrace::Lines()) {
            // Cuts the frame number off at the first space. In a line without a space, npos + 1
            // wraps to 0 and the line is kept whole.
            const std::string rest = line.substr(line.find(' ') + 1);
            // rfind with position 0 matches at the start of the line only, so a kind named further
            // along does not count.
            for (const char* kind : {"sound ", "notice ", "event GameEvent.CollectUnlockableItem",
                                     "event GameEvent.TriggerDialogByKey"})
                if (rest.rfind(kind, 0) == 0)
                    lines.push_back(rest);
            if (rest.rfind("save ", 0) == 0)
                lines.push_back("save");
        }
        // The cat is sent away so that a later Collect on the same item begins with a new contact.
        MoveTo(cat, {-8, 0.4f});
        StepFrames(2);
        return lines;
    }
};

TEST_F(UnlockableItemTest, CollectingUnlocksSavesAndOpensTheDialogInOrder) {
    UnlockableItemUnit* unit = PlaceItem("Toast Skin 3", 1, "DIALOG_GIFT");
    EXPECT_EQ(unit->GetProperty(UnlockableItemUnit::INPUT_DIALOG_KEY), "DIALOG_GIFT");
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    // If the skin were already unlocked, the checks after the collection would prove nothing.
    ASSERT_FALSE(GameProgress::IsUnlock("Toast Skin 3"));
    const std::vector<std::string> first = Collect(unit, cat);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "sound Play_sfx_collect_item \"Unlockable Item(Clone)\"",
                         "event GameEvent.CollectUnlockableItem \"Toast Skin 3\"",
                         "save",
                         "notice \"<color=#FFD700>Item collected</color>\"",
                         "event GameEvent.TriggerDialogByKey \"DIALOG_GIFT\"",
                     }));
    EXPECT_TRUE(GameProgress::IsUnlock("Toast Skin 3"));
    // The slot file holds it.
    auto stored = GameProgressData::GetDataFromCache(*GameProgress::GetSaveFile(1));
    // Progress is read back from the save file into a separate object, so the check passes only if
    // the unlock was written out. The optional has to hold a value before it is used, and
    // ReadSettings has to run before IsUnlock is asked.
    ASSERT_TRUE(stored.has_value());
    stored->ReadSettings();
    EXPECT_TRUE(stored->IsUnlock("Toast Skin 3"));

    // Collected again after a reset: the same steps, the notice and the dialog repeat.
    unit->ResetState();
    // The save line is repeated too, although the skin is already unlocked by now.
    EXPECT_EQ(Collect(unit, cat), first);
}

TEST_F(UnlockableItemTest, TheEditorPreviewShowsTheStoredKeysItemVisualAndAnUnknownKeyLeavesIt) {
    // Lists the item keys under the visual node; the argument true includes inactive children, so
    // a hidden leftover would show up as well.
    const auto shown = [](UnlockableItemUnit* unit) {
        std::vector<std::string> keys;
        for (auto* visual :
             unit->unlockableItem->visualTF->GetComponentsInChildren<UnlockableItemVisual>(true))
            keys.push_back(visual->itemKey);
        return keys;
    };
    auto* unit = Place<UnlockableItemUnit>(UnlockableItemUnit::kTemplatePath, GridRect(4, 0));
    // The shipped skin assets are the item visuals' list.
    std::vector<std::string> visuals;
    // Builds eight paths, Duvev Skin 0 to 3 and then Toast Skin 0 to 3. The order counts, since
    // whole vectors are compared.
    for (const char* kind : {"Duvev Skin", "Toast Skin"})
        for (int i = 0; i < 4; ++i)
            visuals.push_back(fmt::format("Units/Item Visuals/{} {}", kind, i));
    EXPECT_EQ(unit->visualLoader->unlockableItemVisuals, visuals);
    // Loaded with a skin's key: that skin's item visual alone stands under the visual node.
    UnitData record = unit->GetUnitData();
    // The string map is held through a shared pointer, so a copied record can point at another
    // record's map. A new one keeps the writes below apart and starts with no other keys.
    record.stringDict = std::make_shared<UnitStringDict>();
    record.stringDict->insert_or_assign(UnlockableItemUnit::INPUT_ITEM_KEY, "Toast Skin 0");
    unit->SetUnitData(record);
    EXPECT_EQ(shown(unit), std::vector<std::string>{"Toast Skin 0"});
    EXPECT_EQ(unit->unlockableItem->visualTF->childCount(), 1);
    // A key no item visual shows leaves the node as it was.
    record.stringDict->insert_or_assign(UnlockableItemUnit::INPUT_ITEM_KEY, "No Such Skin");
    unit->SetUnitData(record);
    EXPECT_EQ(shown(unit), std::vector<std::string>{"Toast Skin 0"});
    // A key typed into the menu shows its visual once; the loader is gone afterwards.
    unit->SetProperty(UnlockableItemUnit::INPUT_ITEM_KEY, "Duvev Skin 0");
    EXPECT_EQ(shown(unit), std::vector<std::string>{"Duvev Skin 0"});
    StepFrames(1);
    EXPECT_FALSE(unit->visualLoader);
    // With the loader gone the property still takes the new key, but the visual stays on the
    // earlier skin.
    unit->SetProperty(UnlockableItemUnit::INPUT_ITEM_KEY, "Toast Skin 0");
    EXPECT_EQ(unit->GetProperty(UnlockableItemUnit::INPUT_ITEM_KEY), "Toast Skin 0");
    EXPECT_EQ(shown(unit), std::vector<std::string>{"Duvev Skin 0"});
}

TEST_F(UnlockableItemTest, AResetDuringTheWaitCancelsOnlyTheDialog) {
    UnlockableItemUnit* unit = PlaceItem("Toast Skin 3", 1, "DIALOG_GIFT");
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    MoveTo(cat, At(unit));
    StepSeconds(0.3);
    // At 0.3 s the item is already collected and unlocked and only the dialog is pending, so that
    // is all the reset can still stop.
    unit->ResetState();
    StepSeconds(1);
    EXPECT_EQ(EventCount("GameEvent.CollectUnlockableItem"), 1);
    EXPECT_EQ(EventCount("GameEvent.TriggerDialogByKey"), 0);
    EXPECT_TRUE(GameProgress::IsUnlock("Toast Skin 3"));
}

TEST_F(UnlockableItemTest, AnEmptyKeyCollectsButUnlocksAndSavesNothing) {
    UnlockableItemUnit* unit = PlaceItem("", 1, "");
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    const std::vector<std::string> lines = Collect(unit, cat);
    // The save and dialog lines are missing here, while sound, event and notice come as usual.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "sound Play_sfx_collect_item \"Unlockable Item(Clone)\"",
                         "event GameEvent.CollectUnlockableItem \"\"",
                         "notice \"<color=#FFD700>Item collected</color>\"",
                     }));
    int warnings = 0;
    // Each matching record adds 1, as the bool converts to int; the total must be exactly one, so
    // a repeated warning fails too.
    for (const LogRecord& record : logs())
        warnings +=
            record.level == LogLevel::Warning && record.message.find("no item key") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(UnlockableItemTest, UnlockTypeZeroGivesTheSkinsOwnDialogAlsoOnLoad) {
    UnlockableItemUnit* unit = PlaceItem("Toast Skin 3", 0, "DIALOG_GIFT");
    // PlaceItem wrote "DIALOG_GIFT" first, so this value shows that choosing type 0 replaced it.
    EXPECT_EQ(unit->GetProperty(UnlockableItemUnit::INPUT_DIALOG_KEY), UnlockableItem::RandomSkinDialog);
    EXPECT_GE(EventCount("LDEvent.RefreshUnitEditMenu"), 1);
    // A stored record that says otherwise is overwritten when it is loaded.
    UnitData record = unit->unitData;
    (*record.stringDict)[UnlockableItemUnit::INPUT_DIALOG_KEY] = "DIALOG_GIFT";
    auto* loaded =
        Instantiate(*Template::Load(UnlockableItemUnit::kTemplatePath))->GetComponent<UnlockableItemUnit>();
    // The record still carries type 0 beside the custom dialog, so loading it has to apply the
    // rule of the type again.
    loaded->SetUnitData(record);
    EXPECT_EQ(loaded->unlockableItem->dialogKey, UnlockableItem::RandomSkinDialog);
    EXPECT_EQ(loaded->unlockableItem->itemKey, "Toast Skin 3");
    // Type 1 keeps a custom dialog.
    UnlockableItemUnit* custom = PlaceItem("Toast Skin 3", 1, "DIALOG_GIFT");
    EXPECT_EQ(custom->GetProperty(UnlockableItemUnit::INPUT_DIALOG_KEY), "DIALOG_GIFT");
}

TEST_F(UnlockableItemTest, OnlyAnItemInALevelOfTheMainGameMarksTheCurrentLevelsHiddenPartFound) {
    // W01's shipped map, its branching level current: its hidden part not yet found.
    LevelMapSetting::RegisterShipped();
    GameProgress::SetCurrentWorld("W01");
    GameProgress::LoadedMapData()->SetToLevel("L02");
    // Reads the hidden state from the saved record and not from the loaded map. A missing record
    // or node gives -1, which matches neither expected state.
    const auto stored = [] {
        std::optional<LevelMapData> record = LevelMapData::Load(*GameProgress::Cache(), "W01");
        return record && record->GetNodeData("L02") ? record->GetNodeData("L02")->hiddenState : -1;
    };
    UnlockableItemUnit* unit = PlaceItem("Toast Skin 3", 1, "");
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    // The game mode is a static value that outlives the test, so it is kept here and put back at
    // the end.
    const GameMode before = GameLauncher::GameMode;
    // Hidden state 1 means not yet found and 2 found; of the four modes only PlayLevel is expected
    // to give 2.
    struct Row {
        GameMode mode;
        int hiddenState;
    };
    // The hub's award gift and vendor collect the same item in the hub; editors play levels of
    // their own.
    for (const Row row : {Row{GameMode::WorldBase, 1}, Row{GameMode::LdPlayLevel, 1},
                          Row{GameMode::MdPlayLevel, 1}, Row{GameMode::PlayLevel, 2}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        // Each row starts from 1 in both the loaded map and the saved record, so the result does
        // not depend on the order of the rows.
        GameProgress::LoadedMapData()->GetNodeData("L02")->hiddenState = 1;
        GameProgress::Save();
        GameLauncher::GameMode = row.mode;
        // The reset makes the item collectable again, so one unit serves all the rows.
        unit->ResetState();
        Collect(unit, cat);
        EXPECT_TRUE(GameProgress::IsUnlock("Toast Skin 3"));
        EXPECT_EQ(GameProgress::LoadedMapData()->GetNodeData("L02")->hiddenState, row.hiddenState);
        // Saving here makes the stored value follow the loaded one, whether or not the collection
        // has saved it already.
        GameProgress::Save();
        EXPECT_EQ(stored(), row.hiddenState);
        EXPECT_EQ(GameProgress::CurrentLevel(), "L02");
    }
    GameLauncher::GameMode = before;
}

TEST_F(UnlockableItemTest, ABundleUnlocksItsRowsSkinsAndAnEmptyRowOnlyItsKey) {
    // Puts a small vendor table in place of the shipped one; the shipped one is registered again
    // at the end so that later tests find it.
    Resources::Register<PlayerSkinVendorSettings>(PlayerSkinVendorSettings::kResourcePath, [] {
        auto vendor = std::make_shared<PlayerSkinVendorSettings>();
        // The first row unlocks two skins along with its own key. The second has no skins, to show
        // that an empty list still unlocks the bundle's key.
        vendor->bundleCodes = {{"Spring Bundle", {"Duvev Skin 4", "Toast Skin 5"}}, {"Empty Bundle", {}}};
        return vendor;
    });
    struct Row {
        const char* key;
        std::vector<const char*> unlocked;
        std::vector<const char*> locked;
    };
    PlayerZuri* cat = MakeCat({-8, 0.4f});
    StepFrames(1);
    int x = 4;
    for (const Row& row : {Row{"Spring Bundle", {"Spring Bundle", "Duvev Skin 4", "Toast Skin 5"}, {}},
                           Row{"Empty Bundle", {"Empty Bundle"}, {"Duvev Skin 6"}}}) {
        SCOPED_TRACE(row.key);
        auto* unit = Place<UnlockableItemUnit>(UnlockableItemUnit::kTemplatePath, GridRect(x, 0));
        // The next bundle stands 6 columns further on, clear of the item already collected.
        x += 6;
        unit->ToggleState(UnlockableItemUnit::TOGGLE_UNLOCK_TYPE, 1);
        unit->SetProperty(UnlockableItemUnit::INPUT_ITEM_KEY, row.key);
        Collect(unit, cat);
        for (const char* key : row.unlocked)
            EXPECT_TRUE(GameProgress::IsUnlock(key)) << key;
        // "Duvev Skin 6" is in neither row, so an unlock of it would mean that the bundle reached
        // beyond its own list.
        for (const char* key : row.locked)
            EXPECT_FALSE(GameProgress::IsUnlock(key)) << key;
    }
    PlayerSkinVendorSettings::RegisterShipped();
}

} // namespace
