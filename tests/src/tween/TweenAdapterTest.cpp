/*
 * Checks the tween helpers for materials, shapes, deformers, text, UI and constraints against a
 * running tween engine. Each test starts tweens on fresh components, advances the clock with
 * StepFrames and compares the fields with hand-computed values. A frame lasts 1/64 s, so a 0.5 s
 * tween takes 32 frames and a 1 s tween 64; the expected fractions follow from that. Tweens belong
 * to a GameObject and end with it, except material tweens, which ride on the engine's holder
 * object.
 */
#include "support/EngineTest.h"

#include "engine/async/Task.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtDeformer.h"
#include "tween/TweenExtRendering.h"
#include "tween/TweenExtRoundedImage.h"
#include "tween/TweenExtShape.h"
#include "tween/TweenExtSystem.h"
#include "tween/TweenExtText.h"
#include "tween/TweenExtUI.h"
#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/ParentConstraint.h"
#include "engine/core/PositionConstraint.h"
#include "engine/render/Deformable.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/Rectangle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

class Adapters : public engine::testing::EngineTest {
protected:
    GameObject* Make(const char* name = "owner") { return GameObject::Create(name); }
    // The engine's own object, which carries tweens whose target has no GameObject, such as a
    // material.
    GameObject* Holder() { return engine::TweenEngine::Get().Holder(); }
};

TEST_F(Adapters, DefaultTimesAndTheObjectEachKindRidesOn) {
    GameObject* go = Make();
    auto* volume = go->AddComponent<engine::Volume>();
    auto* label = go->AddComponent<engine::ui::Text>();
    auto* disc = Make("disc")->AddComponent<engine::Disc>();
    auto* rounded = Make("rounded")->AddComponent<engine::ui::RoundedImage>();
    auto* ripple = go->AddComponent<engine::RippleDeformer>();
    auto material = std::make_shared<engine::Material>();
    struct Case {
        const char* name;
        // The lambdas below spell out their reference return type because a plain lambda would
        // return a copy, and the reference given back by the function would then dangle.
        std::function<engine::Tween&()> start;
        float time;
        // Null stands for the holder object, which the loop puts in its place.
        GameObject* object;
    };
    // The letter in a case name groups the expectations: T rows expect 0.5 s and L rows 1 s, both
    // on the target's own object, while H rows expect 1 s on the holder.
    const Case cases[] = {
        {"volume weight (T)",
         [&]() -> engine::Tween& { return TweenExtRendering::TweenWeight(volume, 1.0f); }, 0.5f, go},
        {"material colour (H)",
         [&]() -> engine::Tween& { return TweenExtSystem::TweenColor(material, Color::red()); }, 1.0f,
         nullptr},
        {"material float (H)",
         [&]() -> engine::Tween& { return TweenExtSystem::TweenFloat(material, "_Cutoff", 1.0f); }, 1.0f,
         nullptr},
        {"label colour (L)",
         [&]() -> engine::Tween& { return TweenExtText::TweenColor(label, Color::red()); }, 1.0f, go},
        {"rounded fill (L)",
         [&]() -> engine::Tween& { return TweenExtRoundedImage::TweenFill(rounded, 0.0f); }, 1.0f,
         rounded->gameObject()},
        {"rounded stroke (T)",
         [&]() -> engine::Tween& { return TweenExtRoundedImage::TweenStroke(rounded, 3.0f); }, 0.5f,
         rounded->gameObject()},
        {"disc radius (T)", [&]() -> engine::Tween& { return TweenExtShape::TweenRadius(disc, 3.0f); }, 0.5f,
         disc->gameObject()},
        {"ripple speed (T)", [&]() -> engine::Tween& { return TweenExtDeformer::TweenSpeed(ripple, 3.0f); },
         0.5f, go},
    };
    for (const Case& c : cases) {
        engine::Tween& tween = c.start();
        EXPECT_EQ(tween.time(), c.time) << c.name;
        EXPECT_EQ(tween.object(), c.object ? c.object : Holder()) << c.name;
    }
}

TEST_F(Adapters, TargetFormsStartFromTheValueNowAndRangeFormsIgnoreIt) {
    auto* volume = Make()->AddComponent<engine::Volume>();
    volume->weight = 0.25f;
    TweenExtRendering::TweenWeight(volume, 1.0f);
    StepFrames(1);
    // With only a target given, the tween starts from the current 0.25. One frame is 1/32 of 0.5
    // s, so the weight is 0.25 + 0.75 / 32 = 0.2734.
    EXPECT_NEAR(volume->weight, 0.25f + 0.75f / 32, 1e-6f);

    auto* ripple = Make()->AddComponent<engine::RippleDeformer>();
    ripple->Speed = 9;
    TweenExtDeformer::TweenSpeed(ripple, Vector2(4, 0));
    StepFrames(1);
    // One frame into the range 4 to 0 gives 4 - 4 / 32 = 3.875. Starting from the old 9 would give
    // a value near 8.7.
    EXPECT_NEAR(ripple->Speed, 4.0f - 4.0f / 32, 1e-5f) << "the range's start, not the 9 it had";
    StepFrames(31);
    EXPECT_EQ(ripple->Speed, 0.0f) << "4 to 0 in 0.5 s";
}

TEST_F(Adapters, HolderTweensOutliveTheirStarterAndOtherKindsEndWithTheirObject) {
    GameObject* go = Make();
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    std::shared_ptr<engine::Material> instance = sprite->material();
    // A weak pointer watches the material without keeping it alive, so expiry shows when the last
    // owner has let go.
    std::weak_ptr<engine::Material> watched = instance;
    instance->SetColor(Color::black());
    TweenExtSystem::TweenColor(instance, Color::white());
    // Drops the test's own reference. Once the sprite is destroyed too, the tween is what keeps
    // the material alive.
    instance.reset();
    auto* disc = go->AddComponent<engine::Disc>();
    TweenExtShape::TweenRadius(disc, 5.0f);
    auto* label = go->AddComponent<engine::ui::Text>();
    TweenExtText::TweenAlpha(label, 0.0f);
    EXPECT_EQ(engine::TweenEngine::Get().liveCount(), 3);

    StepFrames(8);
    // The frame stepped after this lets the destruction take effect before the live tweens are
    // counted. The disc and label tweens go with their object.
    engine::Destroy(go);
    StepFrames(1);
    EXPECT_EQ(engine::TweenEngine::Get().liveCount(), 1) << "only the material tween goes on";
    ASSERT_FALSE(watched.expired()) << "the tween keeps the released instance alive";
    // The colour tween lasts 1 s, or 64 frames, and has already run for some of them, so 64 more
    // are sure to finish it.
    StepFrames(64);
    EXPECT_TRUE(watched.expired()) << "and lets it go when it ends";
    EXPECT_EQ(engine::TweenEngine::Get().liveCount(), 0);
}

TEST_F(Adapters, ATargetRemovedWhileItsObjectStaysIsNeverWritten) {
    GameObject* go = Make();
    auto* first = go->AddComponent<engine::Disc>();
    TweenID handle;
    TweenExt::setTweenId(TweenExtShape::TweenThick(first, 1.0f), handle);
    StepFrames(4);
    // Removes the component but not its GameObject, so the tween is not ended by the loss of its
    // object. It has to notice by itself that its target is gone and run out without writing to
    // it.
    engine::DestroyImmediate(first);
    StepFrames(40);
    EXPECT_FALSE(handle.isTweening()) << "it ran out silently";
    EXPECT_TRUE(logs().empty() || !HasLog("threw"));
}

TEST_F(Adapters, DiscAnglesTweenInDegreesAndAreWrittenInRadians) {
    auto* disc = Make()->AddComponent<engine::Disc>();
    // A quarter turn in radians, which the tween must read back as a start of 90 degrees.
    disc->angRadiansEnd = 1.5707964f;
    engine::Tween& tween = TweenExtShape::TweenAngleEnd(disc, 180.0f);
    EXPECT_NEAR(tween.from().x, 90.0f, 1e-4f);
    EXPECT_EQ(tween.to().x, 180.0f);
    StepFrames(16);
    // Halfway from 90 to 180 is 135 degrees, and 0.017453292 is pi / 180, the factor from degrees
    // to radians.
    EXPECT_NEAR(disc->angRadiansEnd, 135.0f * 0.017453292f, 1e-5f);
    StepFrames(16);
    EXPECT_NEAR(disc->angRadiansEnd, 3.14159265f, 1e-5f);

    // A time of zero makes the next pass write the end of the range, so one frame gives 90
    // degrees, stored as pi / 2.
    TweenExtShape::TweenAngleStart(disc, Vector2(0, 90)).SetTime(0.0f);
    StepFrames(1);
    EXPECT_NEAR(disc->angRadiansStart, 1.5707964f, 1e-5f);
}

TEST_F(Adapters, AlphaFormsKeepRedGreenAndBlue) {
    auto* image = Make()->AddComponent<engine::ui::Image>();
    image->color = Color(0.1f, 0.4f, 0.7f, 0.9f);
    TweenExtUI::TweenAlpha(image, 0.2f, 1.0f);
    StepFrames(1);
    // This tween takes 1 s, so one frame covers 1/64 of the way from 0.2 to 1, giving 0.2125.
    EXPECT_NEAR(image->color.a, 0.2f + 0.8f / 64, 1e-5f) << "from 0.2, not the 0.9 it had";
    EXPECT_NEAR(image->color.r, 0.1f, 1e-6f);
    EXPECT_NEAR(image->color.g, 0.4f, 1e-6f);
    EXPECT_NEAR(image->color.b, 0.7f, 1e-6f);
    StepFrames(63);
    EXPECT_EQ(image->color.a, 1.0f);

    // The shape's range form keeps the rgb of each update, even when it changes meanwhile.
    auto* disc = Make()->AddComponent<engine::Disc>();
    disc->color = Color(1, 0, 0, 1);
    TweenExtShape::TweenAlpha(disc, Vector2(1, 0));
    StepFrames(16);
    // Changed in the middle of the tween on purpose: a tween that wrote back the rgb captured at
    // its start would undo this on the next frame.
    disc->color.g = 1.0f;
    StepFrames(1);
    EXPECT_EQ(disc->color.g, 1.0f);
    // Frame 17 of 32 on the way from 1 to 0, which is 0.46875.
    EXPECT_NEAR(disc->color.a, 1.0f - 17.0f / 32, 1e-5f);

    auto material = std::make_shared<engine::Material>();
    material->SetColor("_Tint", Color(0.5f, 0.5f, 0.5f, 1));
    // The named colour property is tweened, and 32 frames cover the whole 0.5 s, so alpha ends at
    // 0.5 with the grey untouched.
    TweenExtSystem::TweenAlpha(material, "_Tint", Vector2(0, 0.5f)).SetTime(0.5f);
    StepFrames(32);
    EXPECT_EQ(material->GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(Adapters, TheVectorFormKeepsTheComponentsItDoesNotTween) {
    auto material = std::make_shared<engine::Material>();
    material->SetVector("_Wind", {1, 2, 3, 4});
    // A Vector2 range end tweens x and y only. The other two components are read from the material
    // at each update and written back unchanged.
    TweenExtSystem::TweenVector(material, "_Wind", Vector2(10, 20)).SetTime(0.5f);
    StepFrames(1);
    Vector4 v = material->GetVector("_Wind");
    // Edits z while the tween runs. Writing the whole vector back is harmless to x and y, since
    // the tween sets them again on its next update.
    v.z = 30;
    material->SetVector("_Wind", v);
    StepFrames(31);
    const Vector4 end = material->GetVector("_Wind");
    EXPECT_EQ(end.x, 10);
    EXPECT_EQ(end.y, 20);
    EXPECT_EQ(end.z, 30) << "the value at that moment, not the one at the start";
    EXPECT_EQ(end.w, 4);

    // No property name is given here, and the offset lands on "_BaseMap".
    TweenExtSystem::TweenTextureOffset(material, Vector2(0.5f, 1)).SetTime(0.0f);
    StepFrames(1);
    EXPECT_EQ(material->GetTextureOffset("_BaseMap"), Vector2(0.5f, 1));
}

TEST_F(Adapters, SpriteColourTweensRecolourTheSpritesBelowAndNothingElse) {
    GameObject* go = Make();
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    // Sits under the tweened sprite's transform, so the sprite's colour tween reaches it as well.
    auto* below = GameObject::Create("child", go->transform())->AddComponent<engine::SpriteRenderer>();
    sprite->color = Color(1, 1, 1, 1);
    TweenExtSystem::TweenAlpha(sprite, 0.0f).SetTime(0.5f);
    StepFrames(32);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0));
    EXPECT_EQ(below->color, Color(1, 1, 1, 0));

    GameObject* plain = Make("plain");
    auto* disc = plain->AddComponent<engine::Disc>();
    auto* childSprite =
        GameObject::Create("child", plain->transform())->AddComponent<engine::SpriteRenderer>();
    // The disc's object has no SpriteRenderer, so the tween must colour the disc alone and leave
    // the child sprite white.
    TweenExtShape::TweenColor(disc, Color::red());
    StepFrames(32);
    EXPECT_EQ(disc->color, Color::red());
    EXPECT_EQ(childSprite->color, Color::white()) << "no sprite on the object: nothing else is coloured";
}

TEST_F(Adapters, AColourFollowTracksTheTargetsSpriteColour) {
    GameObject* self = Make("self");
    GameObject* target = Make("target");
    auto* mine = self->AddComponent<engine::SpriteRenderer>();
    auto* theirs = target->AddComponent<engine::SpriteRenderer>();
    mine->color = Color(0, 0, 0, 0);
    theirs->color = Color(1, 0.5f, 0.25f, 1);
    // At a speed of 128 a frame of 1/64 s allows a change of 2 per channel. The largest gap here
    // is 1, so a single frame closes them all.
    TweenExt::FollowLinear(self->transform(), target->transform(), engine::FollowProperty::Color, 128.0f);
    StepFrames(1);
    EXPECT_EQ(mine->color, theirs->color);
}

TEST_F(Adapters, EaseFamiliesMapToCurvesAndEverythingElseToLinear) {
    using engine::Easing;
    struct Case {
        Ease ease;
        Easing in, out, inOut;
    };
    // The last three rows are the fallback: Elastic and the two values -1 and 10 give Linear in
    // all three directions rather than an error.
    const Case cases[] = {
        {Ease::Sine, Easing::InSine, Easing::OutSine, Easing::InOutSine},
        {Ease::Quad, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad},
        {Ease::Expo, Easing::InExpo, Easing::OutExpo, Easing::InOutExpo},
        {Ease::Back, Easing::InBack, Easing::OutBack, Easing::InOutBack},
        {Ease::Elastic, Easing::Linear, Easing::Linear, Easing::Linear},
        {static_cast<Ease>(-1), Easing::Linear, Easing::Linear, Easing::Linear},
        {static_cast<Ease>(10), Easing::Linear, Easing::Linear, Easing::Linear},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EaseType::In(c.ease), c.in) << int(c.ease);
        EXPECT_EQ(EaseType::Out(c.ease), c.out) << int(c.ease);
        EXPECT_EQ(EaseType::InOut(c.ease), c.inOut) << int(c.ease);
    }
}

TEST_F(Adapters, DeformerHandlesFactorsAndForcedUpdates) {
    GameObject* go = Make();
    auto* ripple = go->AddComponent<engine::RippleDeformer>();
    TweenID handle;
    TweenExt::setTweenId(TweenExtDeformer::TweenAmplitude(ripple, Vector2(0, 1)), handle);
    StepFrames(8);
    const float stood = ripple->Amplitude;
    // Binding to a handle that already holds a tween cancels the held one first, so the amplitude
    // must stay where it stood while the frequency goes on.
    TweenExt::setTweenId(TweenExtDeformer::TweenFrequency(ripple, Vector2(1, 2)), handle);
    StepFrames(8);
    EXPECT_EQ(ripple->Amplitude, stood) << "the second tween on the handle cancelled the first";
    EXPECT_GT(ripple->Frequency, 1.0f);

    auto* melt = go->AddComponent<engine::MeltDeformer>();
    melt->Factor = 0.3f;
    TweenExtDeformer::TweenFactor(melt, Vector2(1, 0));
    // Starting a range tween does not touch the field. Its first step writes 1 - 1 / 32 = 0.96875,
    // so the old 0.3 stays visible until a frame has passed.
    EXPECT_EQ(melt->Factor, 0.3f) << "the start is set without a step";
    StepFrames(1);
    EXPECT_NEAR(melt->Factor, 1.0f - 1.0f / 32, 1e-5f);

    auto* mesh = go->AddComponent<engine::Deformable>();
    const int64_t before = mesh->updateCount();
    TweenExtDeformer::ForceUpdate(mesh);
    // Exactly one update is counted at once, with no frame stepped in between.
    EXPECT_EQ(mesh->updateCount(), before + 1);
}

TEST_F(Adapters, ConstraintsRoundedImagesAndUiRects) {
    GameObject* go = Make();
    auto* position = go->AddComponent<engine::PositionConstraint>();
    auto* parent = go->AddComponent<engine::ParentConstraint>();
    auto* rounded = go->AddComponent<engine::ui::RoundedImage>();
    auto* rect = go->GetComponent<engine::ui::RectTransform>();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* labelObject = Make("label");
    auto* label = labelObject->AddComponent<engine::ui::Text>();
    label->color = Color(0.2f, 0.3f, 0.4f, 1);
    TweenExtSystem::TweenOffset(position, {1, 2, 3});
    TweenExtSystem::TweenWeight(position, 0.0f);
    TweenExtSystem::TweenWeight(parent, 0.0f);
    TweenExtRoundedImage::TweenFallOff(rounded, 5.0f);
    // Shortened to 0.5 s so that it has finished before the delayed alpha tween below begins, as
    // both write the colour of the same rounded image.
    TweenExtRoundedImage::TweenColor(rounded, Color::red()).SetTime(0.5f);
    TweenExt::TweenSize(rect, {300, 40}, 0.5f);
    TweenExt::TweenPos(rect, {7, 8, 9}, 0.5f);
    TweenExt::TweenAlpha(group, 0.0f, 0.5f);
    // The delay keeps this fade out of the first 32 frames. The second block of 32 runs it to its
    // end, giving red with alpha 0.5.
    TweenExt::TweenAlpha(rect, 0.5f, 0.5f).SetDelay(0.5f);
    // Takes the GameObject and finds the text on it, where the helpers tested earlier take the
    // component itself.
    TweenExt::TextAlpha(labelObject, 0.0f, 0.5f);
    StepFrames(32);
    EXPECT_EQ(position->translationOffset, Vector3(1, 2, 3));
    EXPECT_EQ(position->weight, 0.0f);
    EXPECT_EQ(parent->weight, 0.0f);
    EXPECT_EQ(rounded->falloffDistance, 5.0f);
    EXPECT_EQ(rect->sizeDelta, Vector2(300, 40));
    // The position was given as (7, 8, 9), but an anchored position has only x and y.
    EXPECT_EQ(rect->anchoredPosition, Vector2(7, 8));
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(label->color, Color(0.2f, 0.3f, 0.4f, 0));
    StepFrames(32);
    EXPECT_EQ(rounded->color, Color(1, 0, 0, 0.5f)) << "the rect's graphic faded after its delay";
}

TEST_F(Adapters, MaterialColourReadsWhatTheRendererDrawsWithoutMakingAnInstance) {
    GameObject* go = Make();
    // With no renderer on the object there is no material to read, and the result is black.
    EXPECT_EQ(TweenExt::MaterialColor(go->transform()), Color::black());
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto shared = std::make_shared<engine::Material>();
    shared->SetColor(Color::green());
    sprite->SetSharedMaterial(shared);
    EXPECT_EQ(TweenExt::MaterialColor(go->transform()), Color::green());
    // Reading must go through the shared material, because asking the renderer for its own
    // material would create an instance as a side effect.
    EXPECT_FALSE(sprite->hasInstance());
    // Calling material() creates the instance, and from then on the colour read is the instance's
    // blue, not the shared green.
    sprite->material()->SetColor(Color::blue());
    EXPECT_EQ(TweenExt::MaterialColor(go->transform()), Color::blue());
}

} // namespace

namespace {

// The awaiter is taken by value so that it lives in the coroutine's frame across the suspension.
// The frame counter is a plain pointer, so what it points to must outlive the wait. A cancelled
// wait never reaches the assignment and leaves the value as it was.
engine::Task<void> WaitForTween(engine::DelayAwaiter wait, int64_t* doneFrame) {
    co_await wait;
    *doneFrame = engine::Time::frameCount();
}

TEST_F(Adapters, UnitTaskWaitsTheTweensTimeAndDelayEvenWhenTheTweenIsCancelled) {
    engine::Tween& tween = TweenExt::Tween(Make()->transform(), 0.0f, 1.0f);
    // The wait covers time and delay together: 0.3 s + 0.2 s = 500 ms.
    tween.SetTime(0.3f).SetDelay(0.2f);
    int64_t start = engine::Time::frameCount();
    // All three start at -1, which no frame count can equal, so it marks a wait that has not
    // completed.
    int64_t plain = -1;
    int64_t noSource = -1;
    int64_t cancelled = -1;
    WaitForTween(TweenExtSystem::GetUnitTask(tween), &plain).Forget();
    WaitForTween(TweenExtSystem::GetUnitTask(tween, nullptr), &noSource).Forget();
    engine::CancellationTokenSource source;
    WaitForTween(TweenExtSystem::GetUnitTask(tween, &source), &cancelled).Forget();
    // Cancels the tween after the waits were made. They run on the time taken from it and do not
    // end early.
    engine::TweenEngine::Get().Cancel(tween.id());
    source.Cancel();
    // Goes beyond the 32 frames needed, so a cancelled wait that is still at -1 was really ended
    // and is not just late.
    StepFrames(40);
    // 500 ms at 1/64 s: the first Update tick at which 32 frames have passed.
    EXPECT_EQ(plain, start + 32);
    EXPECT_EQ(noSource, start + 32);
    EXPECT_EQ(cancelled, -1) << "the source's cancellation ends the wait";
}

} // namespace
