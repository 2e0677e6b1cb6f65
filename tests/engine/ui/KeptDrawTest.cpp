// A canvas subtree that stands still appends the draws it kept instead of drawing each graphic again;
// whatever changes in it shows in the very next frame exactly as a fresh draw of the same state would.

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// What a frame drew, to the bit, with the records of what drew.
struct Drawn {
    // Vertices are compared as raw bytes, so two draws that differ only in the last bit of a
    // float, or in 0.0 against -0.0, count as different.
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<const Texture*> textures;
    std::vector<int64_t> records;
    // Sizes are checked first and && stops at the first mismatch, so memcmp reads no further than
    // either array holds. Textures compare by address, and every list compares in order, so the
    // same draws made in another order are unequal.
    bool operator==(const Drawn& other) const {
        return vertices.size() == other.vertices.size() &&
               std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(DrawVertex)) ==
                   0 &&
               indices == other.indices && textures == other.textures && records == other.records;
    }
};

// Copies everything out of the renderer's draw list. The copy is needed because the tests hold one
// frame while later renders go through the same drawList(), and a reference would then compare a
// frame with itself.
Drawn Frame() {
    const DrawList& list = RenderSystem::Get().drawList();
    Drawn drawn;
    drawn.vertices.assign(list.vertices().begin(), list.vertices().end());
    drawn.indices.assign(list.indices().begin(), list.indices().end());
    // Batches without indices draw nothing, so they are left out; otherwise two frames that look
    // the same could differ by an empty batch.
    for (const DrawBatch& batch : list.batches())
        if (batch.indexCount > 0)
            drawn.textures.push_back(batch.texture);
    // Only the object id of each record is kept, in drawing order. This catches kept draws that
    // give the right pixels but lose or reorder the record of who drew them.
    for (const DrawRecord& record : list.records())
        drawn.records.push_back(record.objectId);
    return drawn;
}

// A graphic that counts its draws and tells whether its one input changed.
class CountingGraphic final : public Graphic {
public:
    float size = 10;
    int draws = 0;
    bool canTell = true;
    void DrawGraphic(RenderContext& context, const glm::mat4&, const Rect&) override {
        ++draws;
        // Remembers the input this draw used, which DrawsAsLastDrawn later holds against the
        // current size. Anything added that affects the quad must be remembered and compared as
        // well, or a stale draw would pass as current.
        drawnSize_ = size;
        context.list->Record("CountingGraphic", GetInstanceID());
        context.list->Quad({0, 0}, {size, 0}, {size, size}, {0, size}, Color32(255, 255, 255, 255));
    }
    // True only after a first draw and while size is what that draw used. Drawn at 10 and then set
    // to 20, it answers false until DrawGraphic runs again and stores 20. Clearing canTell makes
    // it answer false even when nothing changed.
    bool DrawsAsLastDrawn() const override { return canTell && draws > 0 && drawnSize_ == size; }

private:
    float drawnSize_ = 0;
};

// Reuses a rect the object already has and adds one only when it is missing, so it works on bare
// objects and on those that got a rect with another component.
RectTransform* Place(GameObject* object, Vector2 position, Vector2 size) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect)
        rect = object->AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

class KeptDrawTest : public testing::EngineTest {
protected:
    // Builds one scene with a branch for each way a draw can depend on something else: a group's
    // alpha over the panel, a mask and a layout group over the rows, and two branches directly
    // under the canvas that the panel's state does not reach.
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        panel = GameObject::Create("Panel", canvas->transform());
        Place(panel, {-100, 40}, {420, 300});
        panel->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.3f, 1);
        group = panel->AddComponent<CanvasGroup>();
        title = Label(panel, "Title", {0, 110});
        badge = GameObject::Create("Badge", panel->transform());
        Place(badge, {150, 110}, {40, 40});
        rounded = badge->AddComponent<RoundedImage>();
        rounded->fillAmount = 0.75f;
        // A scroll view: a mask over content holding a list laid out by a group.
        view = GameObject::Create("View", panel->transform());
        Place(view, {0, -40}, {300, 160});
        mask = view->AddComponent<RectMask2D>();
        content = GameObject::Create("Content", view->transform());
        Place(content, {0, 0}, {300, 400});
        list = content->AddComponent<VerticalLayoutGroup>();
        list->spacing = 4;
        for (int i = 0; i < 6; ++i)
            rows.push_back(Label(content, "Row " + std::to_string(i), {0, 0}));
        icon = GameObject::Create("Icon", canvas->transform());
        Place(icon, {250, -200}, {64, 64});
        image = icon->AddComponent<Image>();
        // An object without a rect between the canvas and a label.
        plain = GameObject::Create("Plain", canvas->transform());
        plainLabel = Label(plain, "Under a plain object", {-250, -200});
    }

    // The position matters only where no layout group places the label; the rows pass {0, 0} and
    // leave their places to the list.
    Text* Label(GameObject* parent, const std::string& text, Vector2 position) {
        auto* object = GameObject::Create("Label", parent->transform());
        Place(object, position, {260, 40});
        auto* label = object->AddComponent<Text>();
        label->text = text;
        label->fontSize = 20;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }

    // The frame just drawn against the same state drawn afresh, without kept draws.
    void ExpectDrawnAsAfresh(const Drawn& kept) {
        // Renders directly instead of stepping a frame, so time stands still and a running tween
        // keeps its value between the two draws. Call it right after taking the frame, before any
        // state changes, or the comparison is between two different states.
        UiSystem::Get().SetKeepDrawRuns(false);
        RenderSystem::Get().Render();
        const Drawn fresh = Frame();
        // Turned on again before the check, so the frames that follow use kept draws whatever the
        // outcome.
        UiSystem::Get().SetKeepDrawRuns(true);
        EXPECT_TRUE(kept == fresh) << "the kept draws differ from a fresh draw";
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* badge = nullptr;
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    GameObject* icon = nullptr;
    CanvasGroup* group = nullptr;
    Text* title = nullptr;
    RoundedImage* rounded = nullptr;
    RectMask2D* mask = nullptr;
    VerticalLayoutGroup* list = nullptr;
    Image* image = nullptr;
    // In creation order, which stays the same when a test reorders the siblings: rows[4] is still
    // "Row 4" after it moves to the top.
    std::vector<Text*> rows;
    GameObject* plain = nullptr;
    Text* plainLabel = nullptr;
};

// One scene goes through all the changes in turn, so each case starts from what the earlier ones
// left. The frame after a change must differ from the one before it, equal a fresh draw, and stay
// the same once the scene is still again.
TEST_F(KeptDrawTest, EveryKindOfChangeShowsInTheNextFrameAsAFreshDrawWouldShowIt) {
    auto texture = std::make_shared<Texture2D>(8, 8);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The order is part of the test. "sprite area" edits the sprite that "sprite" assigned, and
    // each "on", "enabled" or "active" case undoes the one before it. "child removed" destroys the
    // object behind rows[5], so no later case may use that pointer. The screen size comes last
    // because it changes the canvas for whatever follows.
    const Change changes[] = {
        {"text", [&] { title->text = "Another title"; }},
        {"font size", [&] { rows[2]->fontSize = 26; }},
        {"bold", [&] { rows[3]->bold = true; }},
        {"text colour", [&] { title->color = Color(1, 0.5f, 0.25f, 1); }},
        {"transition tint", [&] { rows[2]->tintColor = Color(0.5f, 0.5f, 0.5f, 1); }},
        {"revealed glyphs", [&] { title->revealedElements = 3.5f; }},
        {"text style",
         [&] {
             // The style is a separate shared object, so this replaces what the label points to
             // instead of one of its plain values.
             auto style = std::make_shared<TextStyle>();
             style->outlineWidth = 1.5f;
             title->style = style;
         }},
        {"image colour", [&] { image->color = Color(0, 1, 0, 0.5f); }},
        {"sprite", [&] { image->sprite = Sprite::Create(texture, Rect(0, 0, 8, 8)); }},
        {"sprite area", [&] { image->sprite->rect = Rect(2, 2, 4, 4); }},
        {"rounded fill", [&] { rounded->fillAmount = 0.5f; }},
        {"rounded corner", [&] { rounded->cornerRadius = 4; }},
        {"rect size",
         [&] {
             title->rectTransform()->sizeDelta = {120, 40};
         }},
        {"rect anchors",
         [&] {
             // Only the lower anchor moves, so the anchors part and the width comes to depend on
             // the panel. With the upper anchor at 0.5, the gap of 0.3 across a panel 420 wide
             // adds 126 to the badge's 40, giving 166.
             badge->GetComponent<RectTransform>()->anchorMin = {0.2f, 0.5f};
         }},
        {"scale",
         [&] {
             // No graphic's own field changes here: everything below the panel moves through its
             // parent's transform alone, so comparing a graphic's inputs would not be enough to
             // notice it.
             panel->transform()->SetLocalScale({0.8f, 0.8f, 1});
         }},
        {"rotation", [&] { badge->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 20)); }},
        {"canvas group alpha", [&] { group->alpha = 0.4f; }},
        {"scroll",
         [&] {
             // Scrolling moves the rows under a mask that stands still, so both where they are
             // drawn and what the mask cuts off change while the labels' own fields do not.
             content->GetComponent<RectTransform>()->anchoredPosition = {0, 37};
         }},
        {"layout spacing", [&] { list->spacing = 12; }},
        {"mask off", [&] { mask->SetEnabled(false); }},
        {"mask on", [&] { mask->SetEnabled(true); }},
        {"graphic disabled", [&] { rows[3]->SetEnabled(false); }},
        {"graphic enabled", [&] { rows[3]->SetEnabled(true); }},
        {"object inactive", [&] { badge->SetActive(false); }},
        {"object active", [&] { badge->SetActive(true); }},
        {"sibling order", [&] { rows[4]->transform()->SetAsFirstSibling(); }},
        {"child added",
         [&] {
             Label(panel, "Added", {0, -130});
         }},
        {"child removed", [&] { Object::DestroyImmediate(rows[5]->gameObject()); }},
        {"label under a plain object", [&] { plainLabel->text = "Changed"; }},
        {"plain object inactive", [&] { plain->SetActive(false); }},
        {"plain object active", [&] { plain->SetActive(true); }},
        {"screen size", [&] { RenderSystem::Get().UseNull(1024, 600); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Drawn, kept, then appended from what was kept.
        StepFrames(3);
        const Drawn before = Frame();
        // Exactly one frame follows the change, so a redraw that came a frame late would fail the
        // checks below.
        change.apply();
        StepFrames(1);
        const Drawn now = Frame();
        // Keeps the case honest: a change without visible effect would match a fresh draw even if
        // the kept draws were never renewed.
        EXPECT_FALSE(now == before) << "the change shows";
        ExpectDrawnAsAfresh(now);
        // Still again: kept anew from the first still frame, appended from the second.
        StepFrames(2);
        const Drawn kept = Frame();
        EXPECT_TRUE(kept == now);
        ExpectDrawnAsAfresh(kept);
    }
}

TEST_F(KeptDrawTest, ATweenShowsInEveryFrameItRuns) {
    StepFrames(3);
    // Two tweens run at once on different inputs: one scales the badge's transform, the other
    // writes the title's colour through its callback. Both sit under the same panel, so its
    // subtree is not still while they run.
    TweenEngine::Get().Scale(badge->transform(), {2, 2, 1}, 0.25f);
    TweenEngine::Get()
        .Value(title->gameObject(), Color::white(), Color(1, 0, 0, 0.5f), 0.25f)
        .SetOnUpdateColor([this](Color c) { title->color = c; });
    Drawn last = Frame();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        StepFrames(1);
        const Drawn now = Frame();
        // Each frame is held against the one just before it, not against the start, so a single
        // frame that repeats stale draws is caught in the middle of the tween.
        EXPECT_FALSE(now == last) << "each frame of the tween shows";
        ExpectDrawnAsAfresh(now);
        last = now;
    }
}

TEST_F(KeptDrawTest, AStillSubtreeIsNotDrawnAgainAndAGraphicThatCannotTellIs) {
    auto* object = GameObject::Create("Counter", panel->transform());
    Place(object, {0, 0}, {10, 10});
    auto* counter = object->AddComponent<CountingGraphic>();
    StepFrames(3);
    // The count is taken after the subtree has settled, so the draws needed to fill the kept run
    // are not held against it.
    const int draws = counter->draws;
    const Drawn still = Frame();
    StepFrames(5);
    EXPECT_EQ(counter->draws, draws) << "a still subtree appends what it kept";
    EXPECT_TRUE(Frame() == still);
    counter->size = 20;
    StepFrames(1);
    EXPECT_EQ(counter->draws, draws + 1) << "a change draws it again at once";
    ExpectDrawnAsAfresh(Frame());
    counter->canTell = false;
    StepFrames(1);
    // Read anew, since the fresh render in ExpectDrawnAsAfresh also calls DrawGraphic and raises
    // the count. From here four frames must add exactly four draws.
    const int unsure = counter->draws;
    StepFrames(4);
    EXPECT_EQ(counter->draws, unsure + 4) << "drawn afresh every frame";
    ExpectDrawnAsAfresh(Frame());
}

TEST_F(KeptDrawTest, KeptTextIsDrawnAgainWhenTheFontDropsItsAtlas) {
    StepFrames(3);
    Font* font = FontLibrary::Regular();
    if (!font)
        GTEST_SKIP() << "no font";
    // The labels are drawn at size 20, the one size missing from the loop below. The counter must
    // rise, or the frames after it would prove nothing about a dropped atlas.
    const uint64_t changes = Font::atlasChanges();
    // Every other size the font keeps atlases for: the labels' own atlas is dropped.
    for (float size : {8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 24.0f, 28.0f})
        font->Atlas(size);
    EXPECT_GT(Font::atlasChanges(), changes);
    // No field of a label has changed, so comparing the labels' own inputs would find them still.
    // Their kept glyph vertices must be renewed because the atlas behind them went away.
    StepFrames(1);
    const Drawn now = Frame();
    ExpectDrawnAsAfresh(now);
    StepFrames(2);
    EXPECT_TRUE(Frame() == now);
    ExpectDrawnAsAfresh(Frame());
}

} // namespace
} // namespace engine::ui
