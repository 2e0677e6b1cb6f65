// Sized visuals and the level's look: the One, Three and Nine layouts and their counts from truncated
// sizes, a rebuild leaving only the last size's tiles, the inner tiles' stretched replacement that
// skips tiles going at the frame's end, the 65,536-copy limit, the stretched slices, the adapted
// scale, the preview and switched materials, the wire ends' style mark and the background by theme
// key.

#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/WireHeadUnit.h"
#include "Vesk.LD.Runtime/model/WireUnit.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/LevelCustomizer.h"
#include "game/gadgets/MaterialSwitcher.h"
#include "game/gadgets/PreviewVisual.h"
#include "game/gadgets/ScaleAdaptVisual.h"
#include "game/gadgets/SliceStretchVisual.h"
#include "game/gadgets/SliceTileVisual.h"
#include "support/EngineTest.h"

#include <map>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Builds sized visuals out of empty named pieces and checks which copies appear, where they stand
// and how far they stretch, then does the same for scales, materials, wire marks and the
// background colour. The templates made here have no content, because the tests tell copies apart
// by name alone: a template "TC" shows up as "TC(Clone)". Tiled visuals put their copies under a
// spawn node, while corners and the stretched middle are single objects that are moved or scaled.
// Replaced copies can stay in the tree until the frame ends, so counting has to pass over them.
std::shared_ptr<Template> Piece(const char* name) {
    return std::make_shared<Template>(Template{name, [](GameObject&) {}});
}

class SliceVisualTest : public engine::testing::EngineTest {
protected:
    SliceTileVisual* MakeVisual(SliceTileVisual::SliceTileType type) {
        GameObject* object = GameObject::Create("Visual");
        auto* visual = object->AddComponent<SliceTileVisual>();
        visual->sliceTileType = type;
        // The spawn node is a child of its own beside the corners, so that counting its children
        // finds copies and no fixed pieces.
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
        // The stretched middle starts hidden, so a test that finds it active knows that the visual
        // switched it on.
        visual->middleCenterStretchTF->gameObject()->SetActive(false);
        return visual;
    }
    // Copies under the spawn node that are not going, by name.
    static std::map<std::string, int> Counts(SliceTileVisual* visual) {
        // A name without copies gets no entry at all. Comparing whole maps therefore also fails on
        // a copy that should not be there.
        std::map<std::string, int> counts;
        Transform* node = visual->spawnNode.Get();
        for (int i = 0; i < node->childCount(); ++i)
            if (!node->GetChild(i)->gameObject()->marked())
                ++counts[node->GetChild(i)->gameObject()->name];
        return counts;
    }
};

// Sizes are cut to whole cells first. Nine then lays w - 2 copies along the top and bottom, h - 2
// along each side and their product inside; Three lays w - 2 in its one row; One fills w × h.
TEST_F(SliceVisualTest, LayoutsCountTheirCopiesFromTruncatedSizes) {
    using Type = SliceTileVisual::SliceTileType;
    struct Row {
        Type type;
        float w, h;
        std::map<std::string, int> copies;
    };
    // 4.9 × 3.99 counts as 4 × 3: 2 copies along the top and bottom, 1 on each side and 2 × 1
    // inside. Sizes with nothing between the corners, negative ones and NaN must give no copies,
    // not a negative or huge count.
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
        // Each row builds a visual of its own, so no copies of an earlier size can slip into the
        // count.
        DestroyImmediate(visual->gameObject());
    }
}

TEST_F(SliceVisualTest, NinePlacesCornersEdgesAndInnerTiles) {
    SliceTileVisual* visual = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    visual->SetVisualSize(4, 3);
    // Corners stand at half the size from the centre, so 4 × 3 puts them at ±2 and ±1.5.
    EXPECT_EQ(visual->topLeftTF->localPosition(), Vector3(-2, 1.5f, 0));
    EXPECT_EQ(visual->bottomRightTF->localPosition(), Vector3(2, -1.5f, 0));
    std::vector<Vector3> inner;
    Transform* node = visual->spawnNode.Get();
    for (int i = 0; i < node->childCount(); ++i)
        if (node->GetChild(i)->gameObject()->name == "MC(Clone)")
            inner.push_back(node->GetChild(i)->localPosition());
    // The inner tiles are one unit apart and centred as a group: two in a row stand at -0.5 and
    // 0.5. The comparison also fixes their order under the node, left to right.
    EXPECT_EQ(inner, (std::vector<Vector3>{{-0.5f, 0, 0}, {0.5f, 0, 0}}));
    // A rebuild keeps only the last size's tiles.
    visual->SetVisualSize(3, 3);
    // 4 × 3 had two copies each of TC, BC and MC, so a leftover from it would raise one of these
    // counts above 1.
    EXPECT_EQ(Counts(visual),
              (std::map<std::string, int>{
                  {"TC(Clone)", 1}, {"BC(Clone)", 1}, {"ML(Clone)", 1}, {"MR(Clone)", 1}, {"MC(Clone)", 1}}));
}

// The optimisation replaces the live inner tiles with the single stretch piece, scaled to the area
// they covered. It works from the tiles found under the spawn node, so it has to run after
// SetVisualSize.
TEST_F(SliceVisualTest, InnerTilesBecomeOneStretchedPieceSkippingThoseGoing) {
    SliceTileVisual* visual = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    StepFrames(1);
    // This lays 4 × 4 = 16 inner tiles, which are still in the tree, marked as going, when the
    // next size is built.
    visual->SetVisualSize(6, 6);
    // In play the old tiles go at the frame's end; the rebuild in the same frame is what counts.
    visual->SetVisualSize(5, 4);
    visual->MiddleCenterOptimize();
    EXPECT_EQ(Counts(visual).count("MC(Clone)"), 0u);
    EXPECT_TRUE(visual->middleCenterStretchTF->gameObject()->activeSelf());
    // 5 × 4 has 3 × 2 inner tiles, hence the scale. Taking in the 16 tiles on their way out would
    // not give this size.
    EXPECT_EQ(visual->middleCenterStretchTF->localScale(), Vector3(3, 2, 1));
    StepFrames(1);
    // The error has to be announced before the call that logs it. With the inner tiles gone there
    // is nothing to replace, and the second call reports that.
    ExpectError("No MC(Clone) found");
    visual->MiddleCenterOptimize();
}

// Both layouts go over the limit of 65,536 copies: One would need 300 × 300 = 90,000 tiles, and
// Nine 298 × 298 = 88,804 inner ones. One falls back to a single scaled copy, Nine to its own
// stretch piece.
TEST_F(SliceVisualTest, HugeLayoutsDrawOneStretchedPieceWithAWarning) {
    SliceTileVisual* tiles = MakeVisual(SliceTileVisual::SliceTileType::One);
    tiles->SetVisualSize(300, 300);
    EXPECT_EQ(Counts(tiles), (std::map<std::string, int>{{"Tile(Clone)", 1}}));
    EXPECT_EQ(tiles->spawnNode->GetChild(0)->localScale(), Vector3(300, 300, 1));
    SliceTileVisual* nine = MakeVisual(SliceTileVisual::SliceTileType::Nine);
    nine->SetVisualSize(300, 300);
    EXPECT_EQ(Counts(nine).count("MC(Clone)"), 0u);
    EXPECT_EQ(nine->middleCenterStretchTF->localScale(), Vector3(298, 298, 1));
    // One warning for each of the two visuals, as the logs are not cleared in between.
    EXPECT_EQ(CountLogs("draws one stretched", LogLevel::Warning), 2);
}

TEST_F(SliceVisualTest, TheBackgroundFollowsTheWorldThemeKey) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto* look = GameObject::Create("Look")->AddComponent<LevelCustomizer>();
    look->mainCamera = camera;
    // The red channel carries the index, from 0 to 0.5, so the colour read back tells which entry
    // was chosen.
    for (int i = 0; i < 6; ++i)
        look->camBGColors[static_cast<std::size_t>(i)] = Color(float(i) / 10, 0, 0, 1);
    struct Row {
        const char* key;
        float red;
    };
    camera->backgroundColor = Color(0.9f, 0, 0, 1);
    // "W01" takes entry 0, "W03" entry 2 and "W05" entry 4, while the unknown "W99" takes the
    // last. The order of the rows matters: "W00" keeps the 0.9 set above, and the lower-case "w02"
    // keeps the 0.4 that "W05" left.
    for (const Row& row : {Row{"W00", 0.9f}, Row{"W01", 0}, Row{"W03", 0.2f}, Row{"W05", 0.4f},
                           Row{"w02", 0.4f}, Row{"W99", 0.5f}, Row{"", 0.5f}}) {
        SCOPED_TRACE(row.key);
        look->SetBGColor(std::string_view(row.key));
        EXPECT_FLOAT_EQ(camera->backgroundColor.r, row.red);
    }
}

// The pieces are moved and scaled in place of being copied: corners go to half the size, edges
// stretch along their own side by the size less 2, and the middle stretches both ways.
TEST_F(SliceVisualTest, StretchedSlicesMoveTheirCornersAndStretchTheirEdgesAndMiddle) {
    GameObject* object = GameObject::Create("Stretch");
    auto* visual = object->AddComponent<SliceStretchVisual>();
    std::map<std::string, Transform*> piece;
    for (auto [field, name] :
         {std::pair{&visual->topLeftTF, "TL"}, std::pair{&visual->topRightTF, "TR"},
          std::pair{&visual->topCenterTF, "TC"}, std::pair{&visual->middleLeftTF, "ML"},
          std::pair{&visual->middleRightTF, "MR"}, std::pair{&visual->middleCenterTF, "MC"},
          std::pair{&visual->bottomLeftTF, "BL"}, std::pair{&visual->bottomRightTF, "BR"},
          std::pair{&visual->bottomCenterTF, "BC"}}) {
        Transform* shown = GameObject::Create(name, object->transform())->transform();
        // A depth scale of 0.5 shows which pieces keep their own: the edges do, while the middle
        // of the nine-slice is set to 1.
        shown->SetLocalScale({1, 1, 0.5f});
        *field = shown;
        piece[name] = shown;
    }
    visual->isNineSlice = true;
    visual->SetVisualSize(5, 4);
    EXPECT_EQ(piece["TL"]->localPosition(), Vector3(-2.5f, 2, 0));
    EXPECT_EQ(piece["BR"]->localPosition(), Vector3(2.5f, -2, 0));
    EXPECT_EQ(piece["TC"]->localPosition(), Vector3(0, 2, 0));
    // 5 wide less the two corners leaves 3 for the top edge, and 4 high leaves 2 for the sides.
    EXPECT_EQ(piece["TC"]->localScale(), Vector3(3, 1, 0.5f));
    EXPECT_EQ(piece["ML"]->localPosition(), Vector3(-2.5f, 0, 0));
    EXPECT_EQ(piece["MR"]->localScale(), Vector3(1, 2, 0.5f));
    EXPECT_EQ(piece["MC"]->localScale(), Vector3(3, 2, 1));
    EXPECT_EQ(piece["BC"]->localPosition(), Vector3(0, -2, 0));
    EXPECT_EQ(object->transform()->childCount(), 9) << "pieces are moved, never copied";

    // A three-slice is one row: the centre keeps its place and stretches.
    visual->isNineSlice = false;
    // An off-centre place that no layout would work out by itself, so that a centre piece moved by
    // the three-slice would show.
    piece["TC"]->SetLocalPosition({0.25f, 0.5f, 0});
    visual->SetVisualSize(6, 1);
    // The ends stand at y = 0 and not at half the height, 0.5, as corners of a nine-slice would.
    EXPECT_EQ(piece["TL"]->localPosition(), Vector3(-3, 0, 0));
    EXPECT_EQ(piece["TR"]->localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(piece["TC"]->localPosition(), Vector3(0.25f, 0.5f, 0));
    // 6 less the two ends leaves 4. The height keeps its scale of 1, since the row stretches only
    // sideways.
    EXPECT_EQ(piece["TC"]->localScale(), Vector3(4, 1, 0.5f));
}

// The border stands at 1.2 for a source of 1, so it is 0.2 larger. That difference is added to a
// new scale and not multiplied: 4 gives 4.2, where a factor would give 4.8.
TEST_F(SliceVisualTest, LookComponentsAdaptTheScaleAndSwapTheMaterials) {
    GameObject* object = GameObject::Create("Border");
    object->transform()->SetLocalScale({1.2f, 1.2f, 1});
    auto* adapt = object->AddComponent<ScaleAdaptVisual>();
    adapt->sourceScale = {1, 1, 1};
    // The call comes after sourceScale is set and before SetScale, because the 0.2 is the gap
    // between the object's own scale and the source's.
    adapt->OnSourceScaleChanged();
    adapt->SetScale({4, 2, 1});
    EXPECT_EQ(object->transform()->localScale(), Vector3(4.2f, 2.2f, 1));

    auto on = std::make_shared<Material>("On");
    auto off = std::make_shared<Material>("Off");
    auto* first = GameObject::Create("Lamp A")->AddComponent<SpriteRenderer>();
    auto* second = GameObject::Create("Lamp B")->AddComponent<SpriteRenderer>();
    auto* switcher = object->AddComponent<MaterialSwitcher>();
    switcher->renderers = {first, second};
    switcher->matOn = on;
    switcher->matOff = off;
    switcher->SetState(true);
    EXPECT_EQ(first->material(), on);
    EXPECT_EQ(second->material(), on);
    switcher->SetState(false);
    EXPECT_EQ(first->material(), off);

    // The first lamp wears "Off" at this point, so finding "Ghost" on it afterwards shows that the
    // preview replaced the material.
    auto ghost = std::make_shared<Material>("Ghost");
    auto* preview = object->AddComponent<PreviewVisual>();
    preview->mainRenderer = first;
    preview->previewMats = {ghost};
    preview->EnablePreview();
    EXPECT_EQ(first->sharedMaterial(), ghost);
}

// Each end of the wire has a style value of its own, and its mark shows for the value 1 alone.
TEST_F(SliceVisualTest, AWireEndShowsItsStyleMarkOnlyForStyleOne) {
    // The template has to be registered before the load on the next line, which looks it up by
    // path.
    WireUnit::RegisterTemplate();
    auto* wire = Instantiate(*Template::Load(WireUnit::kTemplatePath))->GetComponent<WireUnit>();
    auto* head = dynamic_cast<WireHeadUnit*>(wire->headUnits[0].Get());
    auto* tail = dynamic_cast<WireHeadUnit*>(wire->headUnits[1].Get());
    // A cast gives null if an end is of another type, so the test stops here before either pointer
    // is used.
    ASSERT_TRUE(head && tail && head->visual && tail->visual);
    EXPECT_FALSE(head->visual->activeSelf());
    // Style 1 comes first, so that the following 0 has a shown mark to hide. Style 2 then starts
    // from a hidden mark and must leave it so, which rules out a check for any value but 0.
    for (const auto& [style, shown] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        wire->SetToggleStateData(SplineBaseUnit::TOGGLE_HEAD_STYLE, style);
        EXPECT_EQ(head->visual->activeSelf(), shown) << style;
        // The tail is checked after every change of the head, to show that the two ends do not
        // share a style.
        EXPECT_FALSE(tail->visual->activeSelf());
    }
    wire->SetToggleStateData(SplineBaseUnit::TOGGLE_TAIL_STYLE, 1);
    EXPECT_TRUE(tail->visual->activeSelf());
}

} // namespace
