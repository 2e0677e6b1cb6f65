// A label keeps its layout and its drawn glyphs while nothing they depend on changes; whatever
// changes shows in the next frame exactly as a new label would draw it.

#include "engine/ui/Text.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// What a frame drew, for comparison to the bit.
struct Drawn {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<const Texture*> textures;
    // Sizes are compared first, so memcmp stays within both arrays. Comparing bytes allows no
    // tolerance for rounding, and textures match by address. Two empty frames also compare equal,
    // so a test must first make sure that something was drawn.
    bool operator==(const Drawn& other) const {
        return vertices.size() == other.vertices.size() &&
               std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(DrawVertex)) ==
                   0 &&
               indices == other.indices && textures == other.textures;
    }
};

class TextTest : public testing::EngineTest {
protected:
    // The label hangs under a group with its own transform and CanvasGroup, so a test can change
    // what the label inherits without touching the label itself.
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        group = GameObject::Create("Group", canvas->transform());
        group->AddComponent<RectTransform>();
        group->AddComponent<CanvasGroup>();
    }

    // Created under the group, so a reference label inherits the same position and alpha as the
    // label it is compared with.
    Text* MakeLabel() {
        auto* object = GameObject::Create("Label", group->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->sizeDelta = {300, 80};
        auto* label = object->AddComponent<Text>();
        label->text = "Play <color=#40FF40>now</color> or later";
        label->fontSize = 24;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }

    // Returns a copy, because tests compare a frame with ones drawn later. Batches without indices
    // are left out, as they draw nothing.
    static Drawn Frame() {
        const DrawList& list = RenderSystem::Get().drawList();
        Drawn drawn;
        drawn.vertices.assign(list.vertices().begin(), list.vertices().end());
        drawn.indices.assign(list.indices().begin(), list.indices().end());
        for (const DrawBatch& batch : list.batches())
            if (batch.indexCount > 0)
                drawn.textures.push_back(batch.texture);
        return drawn;
    }

    GameObject* canvas = nullptr;
    GameObject* group = nullptr;
};

TEST_F(TextTest, AStillLabelDrawsTheSameAndEveryChangeDrawsAsANewLabelWould) {
    Text* label = MakeLabel();
    StepFrames(1);
    const Drawn first = Frame();
    ASSERT_FALSE(first.vertices.empty());
    StepFrames(1);
    EXPECT_TRUE(Frame() == first) << "a still label draws the same glyphs";

    struct Change {
        const char* name;
        std::function<void(Text&)> apply;
    };
    // Changes are not undone, so each row acts on top of the earlier ones: by the scale row the
    // label is already bold, at size 30 and at (33.5, -12). The last two rows change only the
    // group and no field of the label.
    const Change changes[] = {
        {"text", [](Text& t) { t.text = "Quit"; }},
        {"font size", [](Text& t) { t.fontSize = 30; }},
        {"bold", [](Text& t) { t.bold = true; }},
        {"colour", [](Text& t) { t.color = Color(1, 0.5f, 0.25f, 0.75f); }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
        {"margins", [](Text& t) { t.margins.left = 20; }},
        {"rich text off", [](Text& t) { t.richText = false; }},
        {"wrapping width",
         [](Text& t) {
             t.rectTransform()->sizeDelta = {90, 80};
         }},
        {"position",
         [](Text& t) {
             t.rectTransform()->anchoredPosition = {33.5f, -12};
         }},
        {"scale",
         [](Text& t) {
             t.transform()->SetLocalScale({2, 2, 1});
         }},
        {"rotation", [](Text& t) { t.transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"parent moves",
         [this](Text&) {
             group->transform()->SetLocalPosition({-50, 20, 0});
         }},
        {"group alpha", [this](Text&) { group->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*label);
        // The second frame after the change draws the glyphs the first one kept.
        StepFrames(2);
        const Drawn kept = Frame();
        // A new label with the same settings, alone on the canvas, is the reference.
        Text* fresh = MakeLabel();
        // A label setting that a row changes has to be copied here, or the reference would differ
        // for a reason the test is not about. The group's position and alpha need no copying,
        // since both labels share that parent.
        fresh->text = label->text;
        fresh->fontSize = label->fontSize;
        fresh->bold = label->bold;
        fresh->color = label->color;
        fresh->alignment = label->alignment;
        fresh->margins = label->margins;
        fresh->richText = label->richText;
        RectTransform* from = label->rectTransform();
        RectTransform* to = fresh->rectTransform();
        to->sizeDelta = from->sizeDelta;
        to->anchoredPosition = from->anchoredPosition;
        fresh->transform()->SetLocalScale(label->transform()->localScale());
        fresh->transform()->SetLocalRotation(label->transform()->localRotation());
        // Only one label may draw in a compared frame, so the old one is switched off here, and
        // the new one is destroyed at once before the old one returns.
        label->SetEnabled(false);
        StepFrames(1);
        EXPECT_TRUE(Frame() == kept);
        Object::DestroyImmediate(fresh->gameObject());
        label->SetEnabled(true);
        StepFrames(1);
        EXPECT_TRUE(Frame() == kept) << "and draws it again the same";
    }
}

TEST_F(TextTest, TheLayoutFollowsTheRectAndTheTextAndIsKeptOtherwise) {
    Text* label = MakeLabel();
    label->text = "one two three four five six";
    const TextLayout* kept = &label->CurrentLayout();
    // Copied as a number, so the later comparison does not depend on what the layout object holds
    // by then.
    const int lines = kept->lineCount;
    EXPECT_EQ(&label->CurrentLayout(), kept);
    EXPECT_EQ(label->CurrentLayout().lineCount, lines);
    // No frame is stepped in this test: the layout and the preferred sizes must follow a changed
    // rect, text or font size on the next call.
    label->rectTransform()->sizeDelta = {60, 80};
    EXPECT_GT(label->CurrentLayout().lineCount, lines) << "a narrower rect wraps into more lines";
    const float narrowHeight = label->preferredHeight();
    label->text = "one";
    EXPECT_EQ(label->CurrentLayout().lineCount, 1);
    EXPECT_LT(label->preferredHeight(), narrowHeight);
    EXPECT_EQ(label->Layout().lineCount, 1);
    // Between the two widths only the font size changes, from the 24 set in MakeLabel to 48, so
    // the same word must measure wider.
    const float width = label->preferredWidth();
    label->fontSize = 48;
    EXPECT_GT(label->preferredWidth(), width);
}

} // namespace
} // namespace engine::ui
