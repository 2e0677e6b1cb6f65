/*
 * Drives the rectangle and line drawers through their static calls and reads the result from the
 * drawers' dictionaries, keyed by the id given to Draw. A description returned by Draw is adjusted
 * in place and then aged frame by frame, so the fade checks count frames of 1/64 s. Removal
 * differs by kind: a rectangle may linger to fade out, while a line goes at once.
 */
#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

using engine::Vector3;

class ShapeTest : public engine::testing::EngineTest {
protected:
    // The static calls take no drawer argument and find the two components made here; without
    // them, Draw returns null.
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        rects = engine::GameObject::Create("Rects")->AddComponent<ShapeRect>();
        lines = engine::GameObject::Create("Lines")->AddComponent<ShapeLine>();
    }
    ShapeRect* rects = nullptr;
    ShapeLine* lines = nullptr;
};

TEST_F(ShapeTest, TimedRectangleFadesInHoldsFadesOutAndGoes) {
    ShapeRectDesc* desc = ShapeRect::Draw(1, GridRect(0, 0));
    ASSERT_NE(desc, nullptr);
    desc->SetColor({1, 0, 0, 1}).SetTime(2).SetFadeInOut(true);
    // Life is taken before the fade each frame: 12 frames of 1/64 s keep it at or above 1.8.
    StepFrames(6);
    // The fade lasts 0.2 s, which is 12.8 frames, so six frames reach 6 / 12.8 = 0.469.
    EXPECT_FLOAT_EQ(rects->gridDict.at(1).lerp, 6.0f / 12.8f);
    StepFrames(7);
    const float held = rects->gridDict.at(1).lerp;
    // The 13th frame leaves 2 - 13/64 = 1.797 s, below the stamp of 1.8, and adds nothing. The
    // level therefore stops at 0.9375 and never reaches 1.
    EXPECT_FLOAT_EQ(held, 12.0f / 12.8f);
    StepSeconds(1.5);
    // After 109 frames about 0.297 s are left, still above the fade-out stamp of 0.2.
    EXPECT_FLOAT_EQ(rects->gridDict.at(1).lerp, held);
    EXPECT_FLOAT_EQ(rects->gridDict.at(1).showColor.a, held);
    StepSeconds(0.25);
    EXPECT_LT(rects->gridDict.at(1).lerp, held);
    // The 13, 96 and 16 added below are the frames stepped before this point, so the sum counts
    // from Draw. Four more frames complete 129.
    const int64_t drawn = engine::Time::frameCount();
    ASSERT_TRUE(StepUntil([&] { return rects->gridDict.count(1) == 0; }, 64));
    // 128 frames leave exactly 0 s of life; the 129th takes it below and removes it.
    EXPECT_EQ(engine::Time::frameCount() - drawn + 13 + 96 + 16, 129);
}

TEST_F(ShapeTest, SetTimeSetsTheFadeStamps) {
    ShapeRectDesc desc;
    desc.SetTime(0.2f);
    EXPECT_FLOAT_EQ(desc.fadeTime, 0.08f);
    EXPECT_FLOAT_EQ(desc.fadeInTimeStamp, 0.12f);
    EXPECT_FLOAT_EQ(desc.fadeOutTimeStamp, 0.08f);
    desc.SetTime(2.0f);
    EXPECT_FLOAT_EQ(desc.fadeTime, 0.2f);
    EXPECT_FLOAT_EQ(desc.fadeInTimeStamp, 1.8f);
}

TEST_F(ShapeTest, RemoveFadesOutFromWhereItStandsOrDrawsOnceMore) {
    ShapeRect::Draw(1, GridRect(0, 0))->SetFadeInOut(true);
    ShapeRect::Draw(2, GridRect(1, 0));
    // Stepping only 0.1 s stops the first rectangle partway through its fade-in, so Remove has to
    // turn it round from there.
    StepSeconds(0.1);
    const float halfway = rects->gridDict.at(1).lerp;
    ShapeRect::Remove(1);
    ShapeRect::Remove(2);
    StepFrames(1);
    EXPECT_EQ(rects->gridDict.count(2), 0u);
    EXPECT_LT(rects->gridDict.at(1).lerp, halfway);
    // Drawn again while fading out: unlimited again, so it fades back in from its level.
    const float level = rects->gridDict.at(1).lerp;
    ShapeRect::Draw(1, GridRect(0, 0));
    StepFrames(1);
    EXPECT_GT(rects->gridDict.at(1).lerp, level);
    EXPECT_FLOAT_EQ(rects->gridDict.at(1).time, ShapeRectDesc::kUnlimited);
    StepSeconds(1);
    EXPECT_EQ(rects->gridDict.count(1), 1u);
}

TEST_F(ShapeTest, LayersColoursAndGlobalOffset) {
    // The colour and layer calls set static drawing state, so they must come before the Draw they
    // are meant for.
    ShapeRect::UseInvalidColor();
    ShapeRectDesc* top = ShapeRect::Draw(1, GridRect(0, 0));
    EXPECT_EQ(top->offset, ShapeRect::_onTopOffset);
    EXPECT_EQ(top->showColor, rects->invalidColor);
    ShapeRect::UseOriginLayer();
    EXPECT_EQ(ShapeRect::Draw(2, GridRect(0, 0))->offset, Vector3(0, 0, 0));
    ShapeRect::RemoveAll();
    EXPECT_TRUE(rects->gridDict.empty());
}

TEST_F(ShapeTest, LinesResetTheirColourAndTween) {
    ShapeLineDesc* line = ShapeLine::Draw(4, {0, 0, 0}, {1, 0, 0}, -20.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->offset, Vector3(0, 0, -20));
    line->SetColor({1, 0, 0, 1});
    // Drawing an existing id again puts the default colour back, so a custom colour must be set
    // after each Draw.
    ShapeLine::Draw(4, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(lines->lineDict.at(4).showColor, lines->defaultLineColor);
    ShapeLine::TweenColor(4, {0, 0, 1, 1});
    // The tween is still running after 0.15 s and has landed exactly on its target by 0.35 s.
    StepSeconds(0.15);
    const engine::Color mid = lines->lineDict.at(4).showColor;
    EXPECT_GT(mid.r, 0.0f);
    EXPECT_LT(mid.r, 1.0f);
    StepSeconds(0.2);
    EXPECT_EQ(lines->lineDict.at(4).showColor, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(ShapeLine::TweenColor(99, {0, 0, 0, 1}), nullptr);
    ShapeLine::Remove(4);
    EXPECT_TRUE(lines->lineDict.empty());
}

TEST_F(ShapeTest, WithoutDrawersNothingIsMade) {
    engine::DestroyImmediate(rects->gameObject());
    engine::DestroyImmediate(lines->gameObject());
    EXPECT_EQ(ShapeRect::Draw(1, GridRect(0, 0)), nullptr);
    EXPECT_EQ(ShapeRect::Draw(GridRect(0, 0)), nullptr);
    EXPECT_EQ(ShapeLine::Draw(1, {}, {}), nullptr);
    ShapeRect::Remove(1);
    ShapeLine::RemoveAll();
}
