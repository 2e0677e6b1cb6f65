/*
 * Follows a wire from its list of tiles to the spline, tube mesh, materials and the two end units.
 * The fixture makes a wire from a catalogue, gives it its path, registers it with the manager and
 * refreshes it; the tests then change toggles or properties and read the result from the mesh and
 * renderers. Scrolling depends on time, so those tests step frames and compare texture offsets.
 * The game mode is global and decides whether a renderer shows a shared material or its own copy,
 * so it is set before a wire is made.
 */
#include "Vesk.LD.Runtime/model/WireUnit.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireBody.h"
#include "Vesk.LD.Runtime/model/WireHead.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

#include <fstream>
#include <sstream>

using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

std::shared_ptr<engine::Material> Mat(const char* name) {
    return std::make_shared<engine::Material>("Unlit/Texture", name);
}

// Files the material under the theme key in force at the time of the call. A lookup under the same
// key finds it.
MaterialThemeListEntry Slot(std::shared_ptr<engine::Material> mat) {
    return {0, {{TileThemeManager::ThemeKey, std::move(mat)}}};
}

// One path tile is 2 by 2 cells, as the corners are inclusive. Tile(0, 0) and Tile(2, 0) therefore
// touch without overlapping, which is why the paths below step by two.
GridRect Tile(int x, int y) {
    return GridRect({x, y}, {x + 1, y + 1});
}

class WireUnitTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Read after the base set-up, so what is restored later is the mode that the base left
        // behind.
        savedMode = GameLauncher::GameMode;
        // The two unlit materials are kept as members so that tests can compare the very objects.
        // The lit ones are reached through the settings.
        settings->bodyLightOffFrontMatSlot = Slot(frontOff);
        settings->bodyLightOffBackMatSlot = Slot(backOff);
        settings->bodyLightOnToastMatSlot = Slot(Mat("toast on"));
        settings->bodyLightOnKittyMatSlot = Slot(Mat("kitty on"));
        model_test::UseCatalogue(
            R"({"prefabList": [{"type": "WireBody", "layer": "Note", "prefab": "Units/Wire"},
                               {"type": "Gate", "layer": "Base", "prefab": "Test/Gate"},
                               {"type": "Button", "layer": "Base", "prefab": "Test/Button"},
                               {"type": "KittySwitchButton", "layer": "Base", "prefab": "Test/KittySwitch"}],
            "unitLayerOrderList": ["Note", "Base"],
            "unitCollisionList": [{"layer": "Note", "mask": ["Note"]}]})");
    }
    void TearDown() override {
        GameLauncher::GameMode = savedMode;
        LevelFixture::TearDown();
    }
    // With the fixture's materials, or with the shipped ones when `shipped`.
    WireUnit* Place(std::vector<GridRect> tiles, bool shipped = false) {
        auto* unit = dynamic_cast<WireUnit*>(tool->Instantiate(UnitType::WireBody));
        // The settings are exchanged before the path and the visuals are set, so the materials
        // picked from there on come from the fixture.
        if (!shipped)
            unit->wire->wireMatSettings = settings;
        // The first tile must be read before the list is moved away on the next line, and the list
        // must not be empty.
        unit->InitUnitData(tiles.front());
        unit->SetCoordinateList(std::move(tiles));
        manager->SetUnit(unit);
        // Comes last, once the wire has its settings, its path and its place in the manager.
        unit->UpdateVisual();
        return unit;
    }
    engine::Renderer* BodyRenderer(WireUnit* unit) { return unit->wire->wireBody->mainRenderer.Get(); }

    GameMode savedMode{};
    // A new fixture object is built for each test, so changes to these settings do not carry over
    // to the next one.
    std::shared_ptr<WireMatSettings> settings = std::make_shared<WireMatSettings>();
    std::shared_ptr<engine::Material> frontOff = Mat("front off");
    std::shared_ptr<engine::Material> backOff = Mat("back off");
};

TEST_F(WireUnitTest, ShowLayerMovesTubeAndEndsToTheFrontOrBack) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 0)});
    // A sideways offset other than zero is set first, so the loop can show that a layer change
    // alters the depth and leaves this part alone.
    unit->SetSmallOffset("0.25");
    struct Case {
        int state;
        float depth;
        bool front;
        std::shared_ptr<engine::Material> shown;
    };
    // State 1 is the front and has the negative depth; 0 is the back. A new wire starts on the
    // back, so beginning with the front makes both steps real changes.
    for (const Case& c : {Case{1, -1.64f, true, frontOff}, Case{0, 1.64f, false, backOff}}) {
        SCOPED_TRACE(c.state);
        unit->ToggleState(WireUnit::LAYER, c.state);
        // The mesh offset holds the depth in y, while the ends show the same depth as z in world
        // space.
        const engine::Vector3 offset = unit->splineMesh->GetOffset();
        EXPECT_FLOAT_EQ(offset.x, 0.25f) << "the small offset stays";
        EXPECT_FLOAT_EQ(offset.y, c.depth);
        EXPECT_EQ(unit->wire->isFront, c.front);
        EXPECT_EQ(BodyRenderer(unit)->sharedMaterial(), c.shown) << "shared outside the editor";
        for (const auto& end : unit->headUnits) {
            // Has to run before the position is read, as this is the step that puts the end on the
            // spline.
            end->EnterPlayState();
            const engine::Vector3 at = end->transform()->position();
            EXPECT_NEAR(at.z, c.depth, 1e-3f) << "the end follows the layer on the spline";
        }
    }
    // The ends sit on the path's two ends once play starts.
    EXPECT_NEAR(unit->headUnits[0]->transform()->position().x, unit->splineCPU->points().front().x, 1e-3f);
    EXPECT_NEAR(unit->headUnits[1]->transform()->position().x, unit->splineCPU->points().back().x, 1e-3f);
}

TEST_F(WireUnitTest, SmallOffsetIsClampedAndStoredShort) {
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0)});
    struct Case {
        const char* text;
        float applied;
        const char* stored;
    };
    // The order of the cases matters. The first two are clamped to the limits of 0.5 and -0.5;
    // 0.125 is within them and is kept. The last three are not finite numbers, so both the offset
    // and the stored text must stay as the third case left them.
    const Case cases[] = {{"0.9", 0.5f, "0.5"},     {"-2", -0.5f, "-0.5"}, {"0.125", 0.125f, "0.125"},
                          {"abc", 0.125f, "0.125"}, {"", 0.125f, "0.125"}, {"inf", 0.125f, "0.125"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unit->SetProperty(WireUnit::SMALL_OFFSET, c.text);
        EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, c.applied);
        EXPECT_EQ(unit->GetProperty(WireUnit::SMALL_OFFSET), std::optional<std::string>(c.stored));
    }
    // A key the wire does not use for its offset must leave the offset alone, even with a valid
    // number as its text.
    unit->SetProperty("other", "0.3");
    EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, 0.125f);

    // A loaded record applies its text.
    UnitData record = unit->CreateUnitDataForSaving();
    (*record.stringDict)[WireUnit::SMALL_OFFSET] = "-0.75";
    // The text -0.75 becomes -0.5, so loading goes through the same limits as editing the
    // property.
    unit->SetUnitData(record);
    EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, -0.5f);
}

TEST_F(WireUnitTest, PathRebuildsAnOptimizedTube) {
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 0), Tile(6, 0)});
    EXPECT_EQ(unit->splineCPU->sampleMode(), engine::Spline::SampleMode::Optimized);
    // The ring count is read without stepping a frame, so the mesh has to be rebuilt within the
    // call that sets the path.
    EXPECT_TRUE(unit->rebuildThisFrame);
    // A straight wire needs a ring per tile only.
    EXPECT_EQ(unit->splineMesh->ringCount(), 4);
    // One tile cannot form a path. The update is ignored and the mesh keeps its four rings from
    // before.
    unit->UpdateSpline(std::vector<GridRect>{Tile(0, 0)});
    EXPECT_EQ(unit->splineMesh->ringCount(), 4) << "a single tile keeps the tube";
}

TEST_F(WireUnitTest, DirectionScrollsTheLitBodyAndFlipsWithTheEnds) {
    for (GameMode mode : {GameMode::LdEditLevel, GameMode::PlayLevel}) {
        GameLauncher::GameMode = mode;
        WireUnit* unit = Place({Tile(0, 0), Tile(2, 0)});
        unit->ToggleState(WireUnit::LAYER, 1);
        engine::Renderer* renderer = BodyRenderer(unit);
        if (mode == GameMode::LdEditLevel) {
            EXPECT_NE(renderer->sharedMaterial(), frontOff) << "an own copy while editing";
            // The suffix marks the renderer's own copy. Comparing with the shared material, as the
            // play mode branch does, would fail here.
            EXPECT_EQ(renderer->sharedMaterial()->name, frontOff->name + " (Instance)");
        } else {
            EXPECT_EQ(renderer->sharedMaterial(), frontOff);
        }
        EXPECT_EQ(unit->wire->scrollDirection, 1.0f);
        // Turning the wire round changes the stored toggle and the scroll sign together: 0 goes
        // with 1.0, and 1 with -1.0.
        unit->SwitchHeadAndTailVisual();
        EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_CURRENT_DIRECTION), 1);
        EXPECT_EQ(unit->wire->scrollDirection, -1.0f);

        StepFrames(2);
        auto material = renderer->material();
        // The offset of the unlit wire is the starting point, so the later difference covers only
        // the frames after it was lit.
        const float still = material->GetTextureOffset(material->mainTextureName()).y;
        unit->wire->SetWireActivated(true);
        StepFrames(4);
        // Fetched again because lighting the wire puts another material on the renderer; the
        // earlier pointer would not show the scrolling.
        material = renderer->material();
        const float moved = material->GetTextureOffset(material->mainTextureName()).y - still;
        // Four frames give 4 / 64 * 0.5 = 0.03125, negative because the direction was flipped
        // above.
        EXPECT_FLOAT_EQ(moved, -4.0f / 64.0f * 0.5f);
        // A reset must also put out the light, not just leave it to the next trigger.
        unit->ResetState();
        EXPECT_FALSE(unit->wire->isLightOn);

        unit->SwitchHeadAndTailVisual();
        EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_CURRENT_DIRECTION), 0) << "wraps";
        EXPECT_EQ(unit->wire->scrollDirection, 1.0f);
        // The next round places a new wire on the same tiles, so this one is removed first.
        unit->DestroyObject();
    }
}

TEST_F(WireUnitTest, SourceKindPicksTheLitColour) {
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0)});
    unit->UpdateWireOnMatByTriggerSourceType(UnitType::KittySwitchButton);
    EXPECT_TRUE(unit->wire->isKitty);
    EXPECT_EQ(unit->wire->wireBody->onMat,
              settings->bodyLightOnKittyMatSlot.GetMat(TileThemeManager::ThemeKey));
    // The second call must undo the first: the colour follows the latest source type and does not
    // stay on the kitty one. The wire is never lit here, as the material for the lit state is
    // chosen beforehand.
    unit->UpdateWireOnMatByTriggerSourceType(UnitType::WireBody);
    EXPECT_FALSE(unit->wire->isKitty);
    EXPECT_EQ(unit->wire->wireBody->onMat,
              settings->bodyLightOnToastMatSlot.GetMat(TileThemeManager::ThemeKey));
}

TEST_F(WireUnitTest, TheShippedCatalogueMakesAWireWithItsBodyEndsAndMaterials) {
    std::ifstream in(engine::Resources::ContentPath(UnitSettings::kContentFile), std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // Replaces the small catalogue from the set-up, so the wire below is made from the content
    // file itself.
    model_test::UseCatalogue(text.str());
    EXPECT_TRUE(UnitSettings::IsTriggerSource(UnitType::WireBody));
    EXPECT_FALSE(UnitSettings::IsTriggerTarget(UnitType::WireBody));
    // Outside the editor the renderer keeps the shared material, so its name can be compared below
    // without the suffix of a copy.
    GameLauncher::GameMode = GameMode::PlayLevel;

    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 2)}, true);
    EXPECT_EQ(unit->gameObject()->name, "Wire");
    EXPECT_EQ(unit->transform()->parent(), manager->GetLayerRoot(UnitType::WireBody));
    // Compares pointers, so the wire must hold the same settings object that the resource loader
    // hands out, not an equal copy.
    EXPECT_EQ(unit->wire->wireMatSettings,
              engine::Resources::Load<WireMatSettings>(WireMatSettings::kResourcePath));
    // A new wire ends on its end tiles' centres, on the back layer, running forwards.
    EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_HEAD_OFFSET), 1);
    EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_TAIL_OFFSET), 1);
    EXPECT_EQ(unit->splineCPU->points().front(), Tile(0, 0).GetWorldPos());
    EXPECT_FALSE(unit->wire->isFront);
    EXPECT_EQ(unit->wire->scrollDirection, 1.0f);
    EXPECT_EQ(BodyRenderer(unit)->sharedMaterial()->name, "Wire Body Off Back");

    // Asserted before the loop, which indexes both ends.
    ASSERT_EQ(unit->wire->wireHeads.size(), 2u);
    for (std::size_t end = 0; end < 2; ++end) {
        SCOPED_TRACE(end);
        SplineHeadUnit* head = unit->headUnits[end].Get();
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(head->dontSave);
        EXPECT_EQ(head->bodyUnit.Get(), unit);
        WireHead* wireEnd = unit->wire->wireHeads[end].Get();
        ASSERT_NE(wireEnd, nullptr);
        // An end is one game object with two components: the unit that sits on the spline, and the
        // wire part that switches its front and back looks.
        EXPECT_EQ(wireEnd->gameObject(), head->gameObject());
        EXPECT_FALSE(wireEnd->frontGO->activeSelf());
        EXPECT_TRUE(wireEnd->backGO->activeSelf());
        // Each end is kept on its own end of the spline.
        head->EnterPlayState();
        const engine::Vector3 onPath =
            end == 0 ? unit->splineCPU->points().front() : unit->splineCPU->points().back();
        // The whole distance to the path equals the depth of the back layer, so the end may differ
        // from its spline point in depth only, not sideways.
        EXPECT_NEAR((head->transform()->position() - onPath).magnitude(), WireUnit::backLayer, 1e-3f);
    }
    unit->ToggleState(WireUnit::LAYER, 1);
    EXPECT_TRUE(unit->wire->wireHeads[0]->frontGO->activeSelf());
    EXPECT_FALSE(unit->wire->wireHeads[0]->backGO->activeSelf());
    EXPECT_EQ(BodyRenderer(unit)->sharedMaterial()->name, "Wire Body Off Front");
}

// As a level prepared for play wires it: the wire shows its one target's state, coloured by the
// target's first source, and scrolls the way "current direction" says.
TEST_F(WireUnitTest, AWireOnItsTargetLightsAndScrollsWithIt) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    // The base class is named because the Place of this fixture takes tiles and hides the
    // inherited one.
    auto* kitty = LevelFixture::Place<model_test::ButtonUnit>(UnitType::KittySwitchButton, GridRect(10, 4));
    auto* gate = LevelFixture::Place<GateUnit>(UnitType::Gate, GridRect(10, 0));
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 0)}, true);
    ITriggerUtil::AddTarget(*kitty, *gate);
    UnitData record = unit->CreateUnitDataForSaving();
    // References are stored as uids and looked up through the manager, so the gate has to be
    // placed before the wire's targets are resolved.
    record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{gate->uid()});
    ITriggerUtil::UpdateTargetData(*unit, record, *manager);
    ASSERT_TRUE(unit->triggerSource->haveTarget());
    // Registers the wire with the target, so that later changes of the target's state reach it.
    gate->target->AddWire(unit->wire.Get());
    gate->target->ProcessAllSource([&](TriggerSource& source) {
        unit->UpdateWireOnMatByTriggerSourceType(source.GetUnit()->unit()->type);
    });
    EXPECT_TRUE(unit->wire->isKitty) << "the first source, the cat's switch, decides";
    for (const auto& end : unit->wire->wireHeads) {
        // Asserted first, as the next line reads the material's name through the pointer.
        ASSERT_NE(end->frontShellRenderer->sharedMaterial(), nullptr);
        EXPECT_EQ(end->frontShellRenderer->sharedMaterial()->name, "Wire Shell");
        // The front and back shells share one material, while the light shows the unlit one until
        // the target switches on.
        EXPECT_EQ(end->backShellRenderer->sharedMaterial(), end->frontShellRenderer->sharedMaterial());
        EXPECT_EQ(end->backLightRenderer->sharedMaterial(), end->offMat);
    }

    const WireMatSettings& shipped = *unit->wire->wireMatSettings;
    const std::string& theme = TileThemeManager::ThemeKey;
    engine::Renderer* body = BodyRenderer(unit);
    // Asks for the renderer's material on every call, because it changes whenever the wire lights
    // up or goes dark.
    auto scrolled = [&] {
        auto material = body->material();
        return material->GetTextureOffset(material->mainTextureName()).y;
    };
    struct Case {
        int direction;
        float sign;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{1, -1.0f}}) {
        SCOPED_TRACE(c.direction);
        unit->ToggleState(WireUnit::TOGGLE_CURRENT_DIRECTION, c.direction);
        // Only the target is switched; the body and the ends must follow without a direct call to
        // the wire.
        gate->target->SetState(true);
        EXPECT_TRUE(unit->wire->isLightOn);
        EXPECT_EQ(body->sharedMaterial(), shipped.bodyLightOnKittyMatSlot.GetMat(theme));
        EXPECT_EQ(unit->wire->wireHeads[1]->backLightRenderer->sharedMaterial(),
                  shipped.headLightOnKittyMatSlot.GetMat(theme));
        // Taken after lighting, so the difference is just the scroll of four frames: 0.03125
        // forwards for direction 0 and the same backwards for direction 1.
        const float before = scrolled();
        StepFrames(4);
        EXPECT_FLOAT_EQ(scrolled() - before, c.sign * 4.0f / 64.0f * 0.5f);

        gate->target->SetState(false);
        EXPECT_FALSE(unit->wire->isLightOn);
        // The wire was never moved to the front, so it returns to the unlit material of the back
        // layer.
        EXPECT_EQ(body->sharedMaterial(), shipped.bodyLightOffBackMatSlot.GetMat(theme));
        const float still = scrolled();
        StepFrames(4);
        EXPECT_FLOAT_EQ(scrolled(), still) << "an unlit wire stands still";
    }
}

} // namespace
