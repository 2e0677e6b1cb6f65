// The skin models' editor tools: the depth-first search for a named bone, the cat loader's seven
// steps from a finished model onto a new one, and the toast loader's looks.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TailAnimator.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/KittySkinEditorLoader.h"
#include "game/characters/presentation/TailAnimation.h"
#include "game/characters/presentation/ToastSkinEditorLoader.h"
#include "support/EngineTest.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

class SkinEditorLoaderTest : public engine::testing::EngineTest {
protected:
    static GameObject* Child(GameObject* parent, const std::string& name) {
        return GameObject::Create(name, parent->transform());
    }
};

TEST_F(SkinEditorLoaderTest, FindChildRecursivelySearchesDepthFirstAndTheFirstHitWins) {
    // root ─ a ─ a1 ─ "X" (deep, but in the first subtree)
    //      └ "X" (a direct child, but after a)
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* deep = Child(Child(a, "a1"), "X");
    GameObject* shallow = Child(root, "X");
    EXPECT_EQ(KittySkinEditorLoader::FindChildRecursively(root->transform(), "X"), deep->transform());
    // A child with the name is the answer before its own subtree is searched.
    GameObject* inner = Child(shallow, "Y");
    Child(inner, "Y");
    EXPECT_EQ(KittySkinEditorLoader::FindChildRecursively(shallow->transform(), "Y"), inner->transform());
    // The parent itself is not among its descendants; no hit and no parent give none.
    EXPECT_EQ(KittySkinEditorLoader::FindChildRecursively(root->transform(), "root"), nullptr);
    EXPECT_EQ(KittySkinEditorLoader::FindChildRecursively(root->transform(), "Z"), nullptr);
    EXPECT_EQ(KittySkinEditorLoader::FindChildRecursively(nullptr, "X"), nullptr);
    EXPECT_EQ(ToastSkinEditorLoader::FindChildRecursively(root->transform(), "X"), deep->transform());
}

TEST_F(SkinEditorLoaderTest, LoadGivesTheNewModelTheFinishedModelsSetUp) {
    // The finished model: animator, root turn, anchors on its body bones and two outlines.
    GameObject* source = GameObject::Create("Kitty Skin Red");
    source->transform()->SetLocalPosition({0, -0.5f, 0});
    source->transform()->SetLocalScale({2, 2, 2});
    source->AddComponent<engine::Animator>()->controller = "Kitty Controller";
    Child(source, "Root")->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* sourceModel = source->AddComponent<KittyModel>();
    GameObject* anchor1 = Child(source, "Toast Anchor 1");
    anchor1->transform()->SetLocalPosition({0.1f, 0.4f, 0});
    anchor1->transform()->SetLocalEulerAngles({0, 0, 15});
    GameObject* anchor2 = Child(source, "Toast Anchor 2");
    anchor2->transform()->SetLocalPosition({-0.3f, 0.5f, 0});
    sourceModel->toastAnchor1 = anchor1->transform();
    sourceModel->toastAnchor2 = anchor2->transform();
    source->AddComponent<engine::Outline>();
    source->AddComponent<engine::Outline>();

    // The new model: bones and a skinned mesh, nothing set up.
    GameObject* target = GameObject::Create("New Skin");
    GameObject* root = Child(target, "Root");
    GameObject* body3 = Child(Child(root, "Body2"), "Body3");
    GameObject* body4 = Child(body3, "Body4");
    GameObject* tail1 = Child(Child(root, "Hip"), "Tail1");
    GameObject* tail2 = Child(tail1, "Tail2");
    GameObject* mesh = Child(target, "Mesh");
    mesh->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->AddComponent<engine::MeshRenderer>();

    GameObject* tool = GameObject::Create("Loader");
    auto* loader = tool->AddComponent<KittySkinEditorLoader>();
    loader->sourceTF = source->transform();
    loader->targetTF = target->transform();
    loader->Load();

    EXPECT_EQ(target->name, "Kitty Skin Red");
    auto* animator = target->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, "Kitty Controller");

    auto* rig = target->GetComponent<engine::TailAnimator>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->startBone.Get(), tail1->transform());
    ASSERT_EQ(rig->bones.size(), 2u);
    EXPECT_EQ(rig->bones[1].Get(), tail2->transform());
    EXPECT_TRUE(HasLog("tail start bone Tail1"));
    auto* tail = target->GetComponent<TailAnimation>();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->tailRig.Get(), rig);

    auto* model = target->GetComponent<KittyModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->animator.Get(), animator);
    EXPECT_EQ(model->tail.Get(), tail);
    ASSERT_TRUE(model->toastAnchor1 && model->toastAnchor2);
    EXPECT_EQ(model->toastAnchor1->parent(), body3->transform());
    EXPECT_EQ(model->toastAnchor2->parent(), body4->transform());
    EXPECT_EQ(model->toastAnchor1->gameObject()->name, "Toast Anchor 1");
    EXPECT_EQ(model->toastAnchor1->localPosition(), anchor1->transform()->localPosition());
    EXPECT_EQ(model->toastAnchor1->localRotation(), anchor1->transform()->localRotation());
    EXPECT_EQ(model->toastAnchor2->localPosition(), anchor2->transform()->localPosition());
    // Copies: the source keeps its own anchors.
    EXPECT_EQ(sourceModel->toastAnchor1->parent(), source->transform());

    EXPECT_EQ(target->transform()->localPosition(), source->transform()->localPosition());
    EXPECT_EQ(target->transform()->localScale(), source->transform()->localScale());
    EXPECT_EQ(root->transform()->localRotation(), source->transform()->Find("Root")->localRotation());

    // Two outlines on the skinned mesh's object, each listing the renderers below it.
    auto outlines = mesh->GetComponents<engine::Outline>();
    ASSERT_EQ(outlines.size(), 2u);
    for (engine::Outline* outline : outlines)
        EXPECT_EQ(outline->renderers.size(), 2u);
}

TEST_F(SkinEditorLoaderTest, LoadKeepsSetAnchorsReportsAMissingRootAndFillsNoMoreOutlinesThanTheSourceHas) {
    GameObject* source = GameObject::Create("Source");
    source->AddComponent<engine::Outline>();
    GameObject* target = GameObject::Create("Target");
    auto* model = target->AddComponent<KittyModel>();
    GameObject* ownAnchor = Child(target, "Own Anchor");
    model->toastAnchor1 = ownAnchor->transform();
    GameObject* first = Child(target, "First");
    GameObject* second = Child(target, "Second");
    first->AddComponent<engine::MeshRenderer>();
    second->AddComponent<engine::MeshRenderer>();
    first->AddComponent<engine::Outline>();
    second->AddComponent<engine::Outline>();

    auto* loader = GameObject::Create("Loader")->AddComponent<KittySkinEditorLoader>();
    loader->sourceTF = source->transform();
    loader->targetTF = target->transform();
    ExpectError("Target root not found");
    loader->Load();

    // A model whose first anchor is set keeps both anchors as they are.
    EXPECT_EQ(model->toastAnchor1.Get(), ownAnchor->transform());
    EXPECT_FALSE(model->toastAnchor2);
    EXPECT_TRUE(HasLog("tail start bone none"));
    // The target had outlines: none added, and only as many filled as the source has.
    EXPECT_EQ(first->GetComponents<engine::Outline>().size(), 1u);
    EXPECT_EQ(first->GetComponent<engine::Outline>()->renderers.size(), 1u);
    EXPECT_TRUE(second->GetComponent<engine::Outline>()->renderers.empty());
}

TEST_F(SkinEditorLoaderTest, FindMatsTakesTheTemplatesMaterialForBothLooks) {
    auto* loader = GameObject::Create("Loader")->AddComponent<ToastSkinEditorLoader>();
    EXPECT_EQ(loader->generateOffset, engine::Vector3(0, 3, 0));
    EXPECT_EQ(loader->deadOffset, engine::Vector3(0, 1, 0));
    loader->FindMats();
    EXPECT_EQ(loader->inControlMat, nullptr);
    EXPECT_TRUE(HasLog("no template", engine::LogLevel::Warning));

    GameObject* prefab = GameObject::Create("Toast Prefab");
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", "Toast Crust");
    prefab->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    loader->sourcePrefab = prefab;
    loader->FindMats();
    EXPECT_EQ(loader->inControlMat, material);
    EXPECT_EQ(loader->outControlMat, material);
}

} // namespace
