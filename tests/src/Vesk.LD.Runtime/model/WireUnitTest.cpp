#include "Vesk.LD.Runtime/model/WireUnit.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireBody.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

using model_test::LevelFixture;

namespace {

std::shared_ptr<engine::Material> Mat(const char* name) {
    return std::make_shared<engine::Material>("Unlit/Texture", name);
}

MaterialThemeListEntry Slot(std::shared_ptr<engine::Material> mat) {
    return {0, {{TileThemeManager::ThemeKey, std::move(mat)}}};
}

GridRect Tile(int x, int y) {
    return GridRect({x, y}, {x + 1, y + 1});
}

class WireUnitTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        savedMode = GameLauncher::GameMode;
        settings->bodyLightOffFrontMatSlot = Slot(frontOff);
        settings->bodyLightOffBackMatSlot = Slot(backOff);
        settings->bodyLightOnToastMatSlot = Slot(Mat("toast on"));
        settings->bodyLightOnKittyMatSlot = Slot(Mat("kitty on"));
        engine::Template::Register("Test/Wire", "Wire", [this](engine::GameObject& object) {
            auto* unit = object.AddComponent<WireUnit>();
            unit->type = UnitType::WireBody;
            auto menu = std::make_shared<UnitMenuData>();
            const std::vector<std::string> two{"a", "b"}, three{"a", "b", "c"};
            menu->toggleButtonData = {{WireUnit::LAYER, "", two},
                                      {WireUnit::TOGGLE_CURRENT_DIRECTION, "", two},
                                      {SplineBaseUnit::TOGGLE_HEAD_STYLE, "", three},
                                      {SplineBaseUnit::TOGGLE_TAIL_STYLE, "", three},
                                      {SplineBaseUnit::TOGGLE_HEAD_OFFSET, "", three},
                                      {SplineBaseUnit::TOGGLE_TAIL_OFFSET, "", three}};
            unit->menuData = menu;
            auto* spline = object.AddComponent<engine::Spline>();
            unit->splineCPU = spline;
            unit->triggerSource = object.AddComponent<TriggerSource>();
            auto* mesh = object.AddComponent<engine::SplineMesh>();
            mesh->spline = spline;
            unit->splineMesh = mesh;
            auto* wire = object.AddComponent<Wire>();
            wire->wireMatSettings = settings;
            auto* body = object.AddComponent<WireBody>();
            body->wire = wire;
            body->mainRenderer = object.AddComponent<engine::SpriteRenderer>();
            wire->wireBody = body;
            unit->wire = wire;
            for (std::size_t end = 0; end < unit->headUnits.size(); ++end) {
                auto* head =
                    engine::GameObject::Create("End", object.transform())->AddComponent<SplineHeadUnit>();
                head->type = UnitType::SplineHead;
                head->dontSave = true;
                head->positioner = head->gameObject()->AddComponent<engine::SplinePositioner>();
                head->positioner->spline = spline;
                head->positioner->percent = double(end);
                unit->headUnits[end] = head;
            }
        });
        model_test::UseCatalogue(
            R"({"prefabList": [{"type": "WireBody", "layer": "Note", "prefab": "Test/Wire"}],
            "unitLayerOrderList": ["Note"],
            "unitCollisionList": [{"layer": "Note", "mask": ["Note"]}]})");
    }
    void TearDown() override {
        GameLauncher::GameMode = savedMode;
        LevelFixture::TearDown();
    }
    WireUnit* Place(std::vector<GridRect> tiles) {
        auto* unit = dynamic_cast<WireUnit*>(tool->Instantiate(UnitType::WireBody));
        unit->InitUnitData(tiles.front());
        unit->SetCoordinateList(std::move(tiles));
        manager->SetUnit(unit);
        unit->UpdateVisual();
        return unit;
    }
    engine::Renderer* BodyRenderer(WireUnit* unit) { return unit->wire->wireBody->mainRenderer.Get(); }

    GameMode savedMode{};
    std::shared_ptr<WireMatSettings> settings = std::make_shared<WireMatSettings>();
    std::shared_ptr<engine::Material> frontOff = Mat("front off");
    std::shared_ptr<engine::Material> backOff = Mat("back off");
};

TEST_F(WireUnitTest, ShowLayerMovesTubeAndEndsToTheFrontOrBack) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 0)});
    unit->SetSmallOffset("0.25");
    struct Case {
        int state;
        float depth;
        bool front;
        std::shared_ptr<engine::Material> shown;
    };
    for (const Case& c : {Case{1, -1.64f, true, frontOff}, Case{0, 1.64f, false, backOff}}) {
        SCOPED_TRACE(c.state);
        unit->ToggleState(WireUnit::LAYER, c.state);
        const engine::Vector3 offset = unit->splineMesh->GetOffset();
        EXPECT_FLOAT_EQ(offset.x, 0.25f) << "the small offset stays";
        EXPECT_FLOAT_EQ(offset.y, c.depth);
        EXPECT_EQ(unit->wire->isFront, c.front);
        EXPECT_EQ(BodyRenderer(unit)->sharedMaterial(), c.shown) << "shared outside the editor";
        for (const auto& end : unit->headUnits) {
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
    const Case cases[] = {{"0.9", 0.5f, "0.5"},     {"-2", -0.5f, "-0.5"}, {"0.125", 0.125f, "0.125"},
                          {"abc", 0.125f, "0.125"}, {"", 0.125f, "0.125"}, {"inf", 0.125f, "0.125"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unit->SetProperty(WireUnit::SMALL_OFFSET, c.text);
        EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, c.applied);
        EXPECT_EQ(unit->GetProperty(WireUnit::SMALL_OFFSET), std::optional<std::string>(c.stored));
    }
    unit->SetProperty("other", "0.3");
    EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, 0.125f);

    // A loaded record applies its text.
    UnitData record = unit->CreateUnitDataForSaving();
    (*record.stringDict)[WireUnit::SMALL_OFFSET] = "-0.75";
    unit->SetUnitData(record);
    EXPECT_FLOAT_EQ(unit->splineMesh->GetOffset().x, -0.5f);
}

TEST_F(WireUnitTest, PathRebuildsAnOptimizedTube) {
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0), Tile(4, 0), Tile(6, 0)});
    EXPECT_EQ(unit->splineCPU->sampleMode(), engine::Spline::SampleMode::Optimized);
    EXPECT_TRUE(unit->rebuildThisFrame);
    // A straight wire needs a ring per tile only.
    EXPECT_EQ(unit->splineMesh->ringCount(), 4);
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
            EXPECT_EQ(renderer->sharedMaterial()->name, frontOff->name + " (Instance)");
        } else {
            EXPECT_EQ(renderer->sharedMaterial(), frontOff);
        }
        EXPECT_EQ(unit->wire->scrollDirection, 1.0f);
        unit->SwitchHeadAndTailVisual();
        EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_CURRENT_DIRECTION), 1);
        EXPECT_EQ(unit->wire->scrollDirection, -1.0f);

        StepFrames(2);
        auto material = renderer->material();
        const float still = material->GetTextureOffset(material->mainTextureName()).y;
        unit->wire->SetWireActivated(true);
        StepFrames(4);
        material = renderer->material();
        const float moved = material->GetTextureOffset(material->mainTextureName()).y - still;
        EXPECT_FLOAT_EQ(moved, -4.0f / 64.0f * 0.5f);
        unit->ResetState();
        EXPECT_FALSE(unit->wire->isLightOn);

        unit->SwitchHeadAndTailVisual();
        EXPECT_EQ(unit->GetToggleState(WireUnit::TOGGLE_CURRENT_DIRECTION), 0) << "wraps";
        EXPECT_EQ(unit->wire->scrollDirection, 1.0f);
        unit->DestroyObject();
    }
}

TEST_F(WireUnitTest, SourceKindPicksTheLitColour) {
    WireUnit* unit = Place({Tile(0, 0), Tile(2, 0)});
    unit->UpdateWireOnMatByTriggerSourceType(UnitType::KittySwitchButton);
    EXPECT_TRUE(unit->wire->isKitty);
    EXPECT_EQ(unit->wire->wireBody->onMat,
              settings->bodyLightOnKittyMatSlot.GetMat(TileThemeManager::ThemeKey));
    unit->UpdateWireOnMatByTriggerSourceType(UnitType::WireBody);
    EXPECT_FALSE(unit->wire->isKitty);
    EXPECT_EQ(unit->wire->wireBody->onMat,
              settings->bodyLightOnToastMatSlot.GetMat(TileThemeManager::ThemeKey));
}

} // namespace
