#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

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
