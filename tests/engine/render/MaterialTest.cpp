#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

#include <cmath>

namespace engine {
namespace {

class MaterialTest : public testing::EngineTest {};

TEST_F(MaterialTest, DefaultsAndShaderMainTexture) {
    Material lit("Universal Render Pipeline/Lit");
    EXPECT_TRUE(Color::ExactlyEquals(lit.GetColor("_Missing"), Color::black()));
    EXPECT_EQ(lit.GetFloat("_Missing"), 0.0f);
    EXPECT_TRUE(Vector2::ExactlyEquals(lit.GetTextureScale("_BaseMap"), {1, 1}));
    EXPECT_TRUE(Vector2::ExactlyEquals(lit.GetTextureOffset("_BaseMap"), {0, 0}));
    EXPECT_STREQ(lit.mainTextureName(), "_BaseMap");
    EXPECT_STREQ(Material("Unlit/Texture").mainTextureName(), "_MainTex");

    Material a, b, mix;
    a.SetFloat("_X", 0);
    b.SetFloat("_X", 10);
    a.SetColor(Color::black());
    b.SetColor(Color::white());
    mix.Lerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(mix.GetFloat("_X"), 2.5f);
    EXPECT_TRUE(mix.color() == Color(0.25f, 0.25f, 0.25f, 1));
}

TEST_F(MaterialTest, InstanceIsMadeOnceAndSparesTheSharedMaterialAndOutlivesItsRenderer) {
    auto shared = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Butter");
    shared->SetColor(Color::red());
    auto* object = GameObject::Create("Quad");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);

    auto first = renderer->material();
    auto second = renderer->material();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, shared);
    EXPECT_EQ(first->name, "Butter (Instance)");
    first->SetColor(Color::blue());
    EXPECT_TRUE(shared->color() == Color::red());
    EXPECT_EQ(renderer->sharedMaterial(), first);

    // A holder (as a long-running tween is) keeps the instance usable after the renderer is gone.
    std::shared_ptr<Material> holder = first;
    first.reset();
    second.reset();
    DestroyImmediate(object);
    holder->SetColor(Color::green());
    EXPECT_TRUE(holder->color() == Color::green());
}

} // namespace
} // namespace engine

namespace engine {
namespace {

class TintProbe : public Renderer {
public:
    Color Tint() const { return MaterialTint(); }
    void DrawWorld(RenderContext& /*context*/) override {}
};

TEST_F(MaterialTest, TheAlphaPropertyScalesTheDrawnAlphaClampedToOneAndZero) {
    auto* probe = GameObject::Create("Probe")->AddComponent<TintProbe>();
    auto material = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Wave");
    material->SetColor(Color(1, 1, 1, 0.8f));
    probe->SetSharedMaterial(material);
    EXPECT_FLOAT_EQ(probe->Tint().a, 0.8f);
    material->alphaProperty = "_WaveAlpha";
    // Named but never set: the alpha stays.
    EXPECT_FLOAT_EQ(probe->Tint().a, 0.8f);
    struct Row {
        float value;
        float alpha;
    };
    for (const Row& row : {Row{0.5f, 0.4f}, Row{0, 0}, Row{2, 0.8f}, Row{-1, 0}, Row{std::nanf(""), 0.8f}}) {
        SCOPED_TRACE(row.value);
        material->SetFloat("_WaveAlpha", row.value);
        EXPECT_FLOAT_EQ(probe->Tint().a, row.alpha);
    }
    EXPECT_EQ(material->Instantiate()->alphaProperty, "_WaveAlpha");
}

// A cell's warm-up drives the renderer's second material: its own copy, so the shared one and the
// first entry are untouched, and the copy is made once.
TEST_F(MaterialTest, SecondEntryGetsItsOwnInstanceOnce) {
    auto base = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Iron");
    auto warm = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Heat");
    auto* renderer = GameObject::Create("Cell")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({base, warm});

    auto heat = renderer->material(1);
    EXPECT_NE(heat, warm);
    EXPECT_EQ(heat, renderer->material(1));
    heat->SetFloat("_Color", 0.5f);
    EXPECT_EQ(warm->GetFloat("_Color"), 0.0f);
    EXPECT_EQ(renderer->sharedMaterials()[0], base) << "entry 0 stays shared";
    EXPECT_EQ(heat->name, "Heat (Instance)");

    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->material(2), nullptr) << "missing entries are filled";
    EXPECT_EQ(bare->sharedMaterials().size(), 3u);
}

// A gadget's lamp swaps one entry of its list in place: the others stay, a short list grows with empty
// entries, and the renderer's own copies give way to the shared ones as with a whole new list.
TEST_F(MaterialTest, OneEntrySetInPlaceGrowsTheListAndDropsTheInstances) {
    auto base = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Iron");
    auto lit = std::make_shared<Material>("Universal Render Pipeline/Unlit", "Lit");
    auto* renderer = GameObject::Create("Rack")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({base});
    auto own = renderer->material();
    renderer->SetSharedMaterialAt(2, lit);
    ASSERT_EQ(renderer->sharedMaterials().size(), 3u);
    EXPECT_EQ(renderer->sharedMaterials()[0], own) << "entry 0 is kept as it was";
    EXPECT_EQ(renderer->sharedMaterials()[1], nullptr);
    EXPECT_EQ(renderer->sharedMaterials()[2], lit);
    EXPECT_FALSE(renderer->hasInstance());
    EXPECT_NE(renderer->material(2), lit) << "a copy is made again on asking";
    renderer->SetSharedMaterialAt(2, base);
    EXPECT_EQ(renderer->sharedMaterials()[2], base);
    EXPECT_EQ(renderer->sharedMaterials().size(), 3u);
}

} // namespace
} // namespace engine
