// Sized visuals and the level's look: the One, Three and Nine layouts and their counts from truncated
// sizes, a rebuild leaving only the last size's tiles, the inner tiles' stretched replacement that
// skips tiles going at the frame's end, the 65,536-copy limit, and the background by theme key.

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gadgets/LevelCustomizer.h"
#include "game/gadgets/SliceTileVisual.h"
#include "support/EngineTest.h"

#include <map>
#include <memory>
#include <string>

using namespace engine;

namespace {

std::shared_ptr<Template> Piece(const char* name) {
    return std::make_shared<Template>(Template{name, [](GameObject&) {}});
}

class SliceVisualTest : public engine::testing::EngineTest {
protected:
    SliceTileVisual* MakeVisual(SliceTileVisual::SliceTileType type) {
        GameObject* object = GameObject::Create("Visual");
        auto* visual = object->AddComponent<SliceTileVisual>();
        visual->sliceTileType = type;
        visual->spawnNode = GameObject::Create("Spawn", object->transform())->transform();
        visual->oneTileTf = Piece("Tile");
        visual->topCenterTF = Piece("TC");
        visual->middleLeftTF = Piece("ML");
        visual->middleRightTF = Piece("MR");
        visual->middleCenterTF = Piece("MC");
        visual->bottomCenterTF = Piece("BC");
        for (auto [field, name] :
             {std::pair{&visual->topLeftTF, "TL"}, std::pair{&visual->topRightTF, "TR"},
              std::pair{&visual->bottomLeftTF, "BL"}, std::pair{&visual->bottomRightTF, "BR"},
              std::pair{&visual->middleCenterStretchTF, "MCS"}})
            *field = GameObject::Create(name, object->transform())->transform();
        visual->middleCenterStretchTF->gameObject()->SetActive(false);
        return visual;
    }
    // Copies under the spawn node that are not going, by name.
    static std::map<std::string, int> Counts(SliceTileVisual* visual) {
        std::map<std::string, int> counts;
        Transform* node = visual->spawnNode.Get();
        for (int i = 0; i < node->childCount(); ++i)
            if (!node->GetChild(i)->gameObject()->marked())
                ++counts[node->GetChild(i)->gameObject()->name];
        return counts;
    }
};

TEST_F(SliceVisualTest, LayoutsCountTheirCopiesFromTruncatedSizes) {
    using Type = SliceTileVisual::SliceTileType;
    struct Row {
        Type type;
        float w, h;
        std::map<std::string, int> copies;
    };
    const std::vector<Row> rows{
        {Type::Nine, 2, 2, {}},
        {Type::Nine, 5, 2, {{"TC(Clone)", 3}, {"BC(Clone)", 3}}},
        {Type::Nine,
         4.9f,
         3.99f,
         {{"TC(Clone)", 2}, {"BC(Clone)", 2}, {"ML(Clone)", 1}, {"MR(Clone)", 1}, {"MC(Clone)", 2}}},
        {Type::Nine, 2, 4, {{"ML(Clone)", 2}, {"MR(Clone)", 2}}},
        {Type::One, 3, 2, {{"Tile(Clone)", 6}}},
        {Type::One, -1, 4, {}},
        {Type::One, std::nanf(""), 4, {}},
        {Type::Three, 1, 1, {}},
        {Type::Three, 4, 1, {{"TC(Clone)", 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.type)) + " " + std::to_string(row.w) + " × " +
                     std::to_string(row.h));
        SliceTileVisual* visual = MakeVisual(row.type);
        visual->SetVisualSize(row.w, row.h);
        EXPECT_EQ(Counts(visual), row.copies);
        DestroyImmediate(visual->gameObject());
    }
}

TEST_F(SliceVisualTest, NinePlacesCornersEdgesAndInnerTiles) {
    SliceTileVisual* visual = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    visual->SetVisualSize(4, 3);
    EXPECT_EQ(visual->topLeftTF->localPosition(), Vector3(-2, 1.5f, 0));
    EXPECT_EQ(visual->bottomRightTF->localPosition(), Vector3(2, -1.5f, 0));
    std::vector<Vector3> inner;
    Transform* node = visual->spawnNode.Get();
    for (int i = 0; i < node->childCount(); ++i)
        if (node->GetChild(i)->gameObject()->name == "MC(Clone)")
            inner.push_back(node->GetChild(i)->localPosition());
    EXPECT_EQ(inner, (std::vector<Vector3>{{-0.5f, 0, 0}, {0.5f, 0, 0}}));
    // A rebuild keeps only the last size's tiles.
    visual->SetVisualSize(3, 3);
    EXPECT_EQ(Counts(visual),
              (std::map<std::string, int>{
                  {"TC(Clone)", 1}, {"BC(Clone)", 1}, {"ML(Clone)", 1}, {"MR(Clone)", 1}, {"MC(Clone)", 1}}));
}

TEST_F(SliceVisualTest, InnerTilesBecomeOneStretchedPieceSkippingThoseGoing) {
    SliceTileVisual* visual = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    StepFrames(1);
    visual->SetVisualSize(6, 6);
    // In play the old tiles go at the frame's end; the rebuild in the same frame is what counts.
    visual->SetVisualSize(5, 4);
    visual->MiddleCenterOptimize();
    EXPECT_EQ(Counts(visual).count("MC(Clone)"), 0u);
    EXPECT_TRUE(visual->middleCenterStretchTF->gameObject()->activeSelf());
    EXPECT_EQ(visual->middleCenterStretchTF->localScale(), Vector3(3, 2, 1));
    StepFrames(1);
    ExpectError("No MC(Clone) found");
    visual->MiddleCenterOptimize();
}

TEST_F(SliceVisualTest, HugeLayoutsDrawOneStretchedPieceWithAWarning) {
    SliceTileVisual* tiles = MakeVisual(SliceTileVisual::SliceTileType::One);
    tiles->SetVisualSize(300, 300);
    EXPECT_EQ(Counts(tiles), (std::map<std::string, int>{{"Tile(Clone)", 1}}));
    EXPECT_EQ(tiles->spawnNode->GetChild(0)->localScale(), Vector3(300, 300, 1));
    SliceTileVisual* nine = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    nine->SetVisualSize(300, 300);
    EXPECT_EQ(Counts(nine).count("MC(Clone)"), 0u);
    EXPECT_EQ(nine->middleCenterStretchTF->localScale(), Vector3(298, 298, 1));
    EXPECT_EQ(CountLogs("draws one stretched", LogLevel::Warning), 2);
}

TEST_F(SliceVisualTest, TheBackgroundFollowsTheWorldThemeKey) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto* look = GameObject::Create("Look")->AddComponent<LevelCustomizer>();
    look->mainCamera = camera;
    for (int i = 0; i < 6; ++i)
        look->camBGColors[static_cast<std::size_t>(i)] = Color(float(i) / 10, 0, 0, 1);
    struct Row {
        const char* key;
        float red;
    };
    camera->backgroundColor = Color(0.9f, 0, 0, 1);
    for (const Row& row : {Row{"W00", 0.9f}, Row{"W01", 0}, Row{"W03", 0.2f}, Row{"W05", 0.4f},
                           Row{"w02", 0.4f}, Row{"W99", 0.5f}, Row{"", 0.5f}}) {
        SCOPED_TRACE(row.key);
        look->SetBGColor(std::string_view(row.key));
        EXPECT_FLOAT_EQ(camera->backgroundColor.r, row.red);
    }
}

} // namespace
