/*
 * Shows the cat's state through its model, its visual transforms and the toast on its back. Play
 * calls choose animator states; PlayIdle, called repeatedly, switches between the plain idle and
 * timed random idles, and inIdleAnimation, inRandomAnimation and inSleepSFX carry that choice
 * between calls. Motions are tweens on nested transforms, with their ids kept so that
 * ResetKittyVisual and the cancel methods can end them. Start records the rest poses these resets
 * return to, so it must run first. Skin changers deliver new models through SetKittyModel and
 * SetToastModels, which replace the old ones and carry the shown state over.
 */
#include "game/characters/presentation/PlayerAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/Blip.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/characters/presentation/TailAnimation.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/characters/presentation/ToastSkinChanger.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PositionConstraint.h"
#include "engine/core/RotationConstraint.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TailAnimator.h"

#include <cmath>

namespace {

float Now() {
    return engine::Time::time();
}

engine::GameObject* Child(const char* name, engine::Transform* parent, int layer) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLayer(layer);
    return object;
}

} // namespace

// ---- set-up ----

PlayerAnimation* PlayerAnimation::Of(const engine::Component* character) {
    return character ? character->gameObject()->GetComponentInChildren<PlayerAnimation>(true) : nullptr;
}

void PlayerAnimation::Awake() {
    // A visual already assigned, as by a scene, is kept; the default one is built only without it.
    if (!visualTF)
        BuildDefaultVisual();
}

void PlayerAnimation::BuildDefaultVisual() {
    const int layer = gameObject()->layer();
    // The nesting gives each kind of motion its own transform: stretch and moves on Visual,
    // shaking on Shake, spins on Visual Rotation, wall turns on Wall Climb. They add up without
    // overwriting one another. Gravity Ref stays beside them, so none of these motions turns it.
    engine::GameObject* visual = Child("Visual", transform(), layer);
    engine::GameObject* shake = Child("Shake", visual->transform(), layer);
    engine::GameObject* rotation = Child("Visual Rotation", shake->transform(), layer);
    engine::GameObject* wall = Child("Wall Climb", rotation->transform(), layer);
    engine::GameObject* gravity = Child("Gravity Ref", transform(), layer);

    KittyModel* look = SkinModels::BuildKitty(wall->transform(), layer, SkinModels::kDefaultFur);
    engine::Outline* outline = look->outlines.empty() ? nullptr : look->outlines.front().Get();
    if (outline)
        outline->frontColor = normalColor;

    // The toast models on the back follow the model's anchor through the constraints.
    engine::GameObject* node = Child("Toast Node", wall->transform(), layer);
    engine::GameObject* holder = Child("Toast On Back", node->transform(), layer);
    auto* position = holder->AddComponent<engine::PositionConstraint>();
    auto* turn = holder->AddComponent<engine::RotationConstraint>();
    toastOnBack =
        SkinModels::BuildBackToast(holder->transform(), layer, "Toast Model", SkinModels::kDefaultCrust);
    cloneToastOnBack =
        SkinModels::BuildBackToast(holder->transform(), layer, "Toast Model Dead", SkinModels::kDefaultClone);

    visualTF = visual->transform();
    visualRotationTF = rotation->transform();
    wallClimbTF = wall->transform();
    gravityRefTF = gravity->transform();
    toastNode = node->transform();
    toastOnBackPosConstraint = position;
    toastOnBackRotConstraint = turn;
    kittyModel = look;
    mainOutline = outline;
    outlineParts.emplace_back(outline);
    auto* shaker = shake->AddComponent<Vibrator>();
    shaker->_x = true;
    shaker->_y = true;
    vibrator = shaker;
    // Needs the model and both constraints assigned above; it ties the toast holder to the default
    // model's anchor.
    UpdateToastConstraint();
    // Last: a changer that finds a skin rebuilds at once and hands its models to this presentation.
    wall->AddComponent<KittySkinChanger>()->skinType = KittySkinType::Main;
    auto* back = holder->AddComponent<ToastSkinChanger>();
    back->skinType = ToastSkinType::KittyBack;
    back->useNormalPose = true;
}

void PlayerAnimation::Start() {
    // Start can be called more than once; a second pass would record a pose in mid-motion as the
    // rest pose.
    if (started_)
        return;
    started_ = true;
    if (!zuriSFX)
        zuriSFX = GetComponentInParent<ZuriSFX>();
    if (engine::Transform* visual = visualTF.Get()) {
        // Every Recover call relies on this binding, and the position recorded next is where
        // resets put the visual back.
        visualStretch.BindTo(visual);
        visualTFStartLocalPos = visual->localPosition();
    }
    if (engine::Transform* rotation = visualRotationTF.Get())
        visualRotationTFStartPos = rotation->localPosition();
    if (engine::Transform* wall = wallClimbTF.Get())
        wallClimbStartLocalPos = wall->localPosition();
    // The sleep's sounds come from a random idle with no press behind it.
    if (zuriSFX && SleepIndexUsable()) {
        engine::audio::SoundEngine::Get().Prepare(zuriSFX->kittySleepBegin, gameObject());
        engine::audio::SoundEngine::Get().Prepare(zuriSFX->kittySleepEnd, gameObject());
    }
    if (randomIdleAnimations.empty())
        engine::Log::Warning("The cat's random idle list is empty: no random idles");
    else if (!SleepIndexUsable())
        engine::Log::Warning("The cat's sleep entry {} is not in its {} random idles: no sleep",
                             randomSleepAnimationIndex, randomIdleAnimations.size());
}

void PlayerAnimation::OnDestroy() {
    // A cat destroyed in its sleep still posts the end sound, so the begin sound is not left
    // without its partner.
    if (inSleepSFX) {
        inSleepSFX = false;
        if (zuriSFX)
            PostSound(zuriSFX->kittySleepEnd);
    }
}

engine::Animator* PlayerAnimation::animator() const {
    const KittyModel* model = kittyModel.Get();
    return model ? model->animator.Get() : nullptr;
}

bool PlayerAnimation::RandomIdlesUsable() const {
    return canPlayRandomIdle && !randomIdleAnimations.empty();
}

bool PlayerAnimation::SleepIndexUsable() const {
    // With four random idles the usable entries are 0 to 3; -1 or 4 means that the cat has no
    // sleep.
    return randomSleepAnimationIndex >= 0 &&
           randomSleepAnimationIndex < static_cast<int>(randomIdleAnimations.size());
}

void PlayerAnimation::PostSound(const std::string& name) {
    if (!name.empty())
        VeskSFXUtil::PlaySFX(this, name);
}

// ---- animator states ----

void PlayerAnimation::Play(std::string_view state) {
    if (!haveAnimator)
        return;
    if (engine::Animator* model = animator())
        model->Play(state);
}

// Leaves any idle for a state of play; a jump or a freeze first snaps the tail to its jump pose.
void PlayerAnimation::PlayActive(const char* state, bool tailJump) {
    if (!haveAnimator)
        return;
    // Clearing both flags matters for the next PlayIdle: a random flag left set could make it
    // return early, and a cleared idle flag makes it start a fresh wait.
    CancelRandomAnimation();
    inIdleAnimation = false;
    if (tailJump)
        if (KittyModel* model = kittyModel.Get())
            if (TailAnimation* tail = model->tail.Get())
                tail->Jump();
    Play(state);
}

void PlayerAnimation::PlayRun() {
    PlayActive(ANIMATION_RUN, false);
}

void PlayerAnimation::PlaySwim() {
    PlayActive(ANIMATION_SWIM, false);
}

void PlayerAnimation::PlayMeow() {
    PlayActive(ANIMATION_MEOW, false);
}

void PlayerAnimation::PlayJump() {
    PlayActive(ANIMATION_JUMP, true);
}

void PlayerAnimation::PlayFreeze() {
    PlayActive(ANIMATION_FREEZE, true);
}

void PlayerAnimation::PlayDizzy() {
    if (!haveAnimator)
        return;
    // Marks the dizzy state as a random idle, so PlayIdle does not replace it while the wait runs.
    // When random idles are not usable, it holds until the flag is cleared, as PlayRun or
    // CancelRandomAnimation does.
    inRandomAnimation = true;
    Play(ANIMATION_DIZZY);
    GameUtil::Dispatch(this, GameEvent::KittyDizzy);
}

void PlayerAnimation::PlayDrink() {
    if (!haveAnimator)
        return;
    // Held against PlayIdle in the same way as the dizzy state.
    inRandomAnimation = true;
    Play(ANIMATION_DRINK);
    GameUtil::Dispatch(this, GameEvent::KittyEmoji, 1);
}

void PlayerAnimation::PlayIdle() {
    if (!haveAnimator)
        return;
    // With a wait of 5, a first call at time 10 sets the timer to 15 and plays the plain idle, as
    // do calls up to 15. The first call after 15 moves the timer on by 5 and plays a random idle,
    // which later calls leave alone until that time has passed too; then another is picked.
    const bool waiting = !RandomIdlesUsable() || Now() <= nextRandomAnimationTime;
    if (inRandomAnimation) {
        if (waiting)
            return;
    } else {
        if (!inIdleAnimation)
            nextRandomAnimationTime = Now() + randomAnimationWaitTime;
        // Tested afresh, since the line above may just have moved the timer and the earlier answer
        // would be out of date.
        if (!RandomIdlesUsable() || Now() <= nextRandomAnimationTime) {
            inIdleAnimation = true;
            Play(ANIMATION_IDLE);
            return;
        }
    }
    inIdleAnimation = false;
    // The new wait also sets how long the random idle is held before the next pick replaces it.
    nextRandomAnimationTime = Now() + randomAnimationWaitTime;
    PlayRandomIdle();
}

void PlayerAnimation::PlayRandomIdle() {
    if (!haveAnimator || randomIdleAnimations.empty())
        return;
    PlayRandomIdle(engine::Random::Range(0, static_cast<int>(randomIdleAnimations.size())));
}

void PlayerAnimation::PlayRandomIdle(int index) {
    // Guards callers that pass their own index; one outside the list changes no state and plays
    // nothing.
    if (!haveAnimator || index < 0 || index >= static_cast<int>(randomIdleAnimations.size()))
        return;
    inRandomAnimation = true;
    Play(randomIdleAnimations[static_cast<size_t>(index)]);
    if (index == randomSleepAnimationIndex) {
        if (zuriSFX)
            PostSound(zuriSFX->kittySleepBegin);
        // Set even without a sound source, so the flag follows the sleep itself and not whether a
        // sound was posted.
        inSleepSFX = true;
        GameUtil::Dispatch(this, GameEvent::KittySnore);
    } else if (inSleepSFX) {
        // PlayIdle goes from one random idle to the next without CancelRandomAnimation, so waking
        // into a different idle has to end the sleep sound here.
        if (zuriSFX)
            PostSound(zuriSFX->kittySleepEnd);
        inSleepSFX = false;
    }
}

void PlayerAnimation::CancelRandomAnimation() {
    // Only the flags and the sleep sound change; the animator stays in its state until the next
    // Play. The flag check lets repeated calls post the end sound just once.
    inRandomAnimation = false;
    if (inSleepSFX) {
        if (zuriSFX)
            PostSound(zuriSFX->kittySleepEnd);
        inSleepSFX = false;
    }
}

void PlayerAnimation::StartRandomAnimationTimer() {
    // A wait already running in the plain idle is not pushed back, unlike in
    // ForceResetAnimationTimer, which restarts it in any state.
    if (!inIdleAnimation)
        nextRandomAnimationTime = Now() + randomAnimationWaitTime;
}

void PlayerAnimation::ForceResetAnimationTimer() {
    nextRandomAnimationTime = Now() + randomAnimationWaitTime;
}

void PlayerAnimation::SetAnimatorEnable(bool state) {
    if (!haveAnimator)
        return;
    if (engine::Animator* model = animator())
        model->SetEnabled(state);
}

// ---- visual motions ----

void PlayerAnimation::AntiGravitySpin() {
    if (haveAnimator) {
        if (KittyModel* model = kittyModel.Get())
            if (TailAnimation* tail = model->tail.Get())
                tail->StiffForAWhile();
        // The spin counts as play: it ends any random idle and makes the next PlayIdle start a
        // fresh wait.
        CancelRandomAnimation();
        inIdleAnimation = false;
    }
    // The spin runs even without an animator. 3 * 360 is 1080 degrees, three whole turns, so the
    // cat ends at the angle it started from.
    if (engine::Transform* rotation = visualRotationTF.Get())
        TweenExt::setTweenId(
            TweenExt::TweenRotateAroundLocal(rotation, engine::Vector3::right(), 3 * 360.0f, AntiGSpinTime)
                .SetEase(engine::Easing::OutExpo),
            visualRotationTween);
}

void PlayerAnimation::SkipRotation() {
    // Finishing the tween first keeps it from writing over the upright rotation set below.
    visualRotationTween.SkipToEnd();
    if (engine::Transform* rotation = visualRotationTF.Get())
        rotation->SetLocalRotation(engine::Quaternion::identity());
}

void PlayerAnimation::JumpStretch() {
    // The stretched scale is set at once and the tween then brings it back to rest, so the jump
    // starts at its most deformed.
    ScaleUtil::StretchToYX(visualTF.Get(), 1.6f);
    TweenExt::setTweenId(visualStretch.Recover().SetTime(0.7f).SetEase(engine::Easing::OutBack),
                         visualStretchTween);
}

void PlayerAnimation::StretchVisual() {
    // Must come before the stretch, because the reset sets the scale to one and would wipe it out.
    ResetKittyVisual();
    ScaleUtil::StretchToXY(visualTF.Get(), 1.7f);
    TweenExt::setTweenId(
        visualStretch.Recover().SetDelay(0.1f).SetTime(1).SetEase(engine::Easing::OutElastic).SetOvershoot(4),
        visualStretchTween);
}

void PlayerAnimation::ResetKittyVisual() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // A portal or a death may have left the visual hidden, shrunk or moved; the reset undoes all
    // of these in one call.
    visual->gameObject()->SetActive(true);
    // The tweens end before the pose is written below, otherwise their next step would overwrite
    // it.
    visualRotationTween.SkipToEnd();
    visualScaleTween.Cancel();
    visualPosTween.Cancel();
    // Has to precede PlayIdle, which may return early while the random flag is set and leave the
    // old animation playing.
    CancelRandomAnimation();
    PlayIdle();
    SetSwapActiveOutline(false);
    visual->SetLocalScale(engine::Vector3::one());
    visual->SetLocalPosition(visualTFStartLocalPos);
    if (engine::Transform* rotation = visualRotationTF.Get())
        rotation->SetLocalPositionAndRotation(visualRotationTFStartPos, engine::Quaternion::identity());
}

engine::Tween& PlayerAnimation::TweenVisualTo(engine::Vector3 position) {
    // The id goes into visualPosTween, through which ResetKittyVisual stops the move; the returned
    // tween lets the caller adjust it further.
    return TweenExt::setTweenId(
        TweenExt::TweenPos(visualTF.Get(), position, 0.7f).SetEase(engine::Easing::OutBack).SetOvershoot(2),
        visualPosTween);
}

engine::Tween& PlayerAnimation::EnterPortalScale() {
    // Leaves the visual at zero scale, and the cat unseen, until ResetKittyVisual or SpawnScale
    // brings it back.
    return TweenExt::setTweenId(TweenExt::TweenScale(visualTF.Get(), engine::Vector3::zero(), 0.4f)
                                    .SetEase(engine::Easing::InBack)
                                    .SetOvershoot(4),
                                visualScaleTween);
}

engine::Tween& PlayerAnimation::EnterPortalSpin() {
    // 16 * 360 is 5760 degrees, sixteen whole turns in 2 seconds, slow at first and fastest at the
    // end.
    return TweenExt::setTweenId(
        TweenExt::TweenRotateAroundLocal(visualRotationTF.Get(), engine::Vector3::right(), 16 * 360.0f, 2)
            .SetEase(engine::Easing::InSine),
        visualRotationTween);
}

void PlayerAnimation::PreEnterTubeSquash(engine::Vector3 tubeCenter, float enterDuration) {
    // Further calls during one entry are ignored, since they would restart the squash and the
    // move.
    if (inEnterTubeSquash_)
        return;
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    inEnterTubeSquash_ = true;
    float sign = 1;
    if (const engine::Transform* gravity = gravityRefTF.Get()) {
        // The z angle is first brought into 0 to 360, so -180 becomes 180. That is above 90 and
        // gives -1, while 0 gives 1.
        float angle = std::fmod(gravity->localEulerAngles().z, 360.0f);
        if (angle < 0)
            angle += 360.0f;
        sign = std::fabs(angle) > 90 ? -1.0f : 1.0f;
    }
    // The reset sets scale and position to rest, so it has to run before the squash and the move
    // begin.
    ResetKittyVisual();
    ScaleUtil::StretchToXY(visual, 1.3f);
    // The -1 loops the squash back and forth without end, until CancelPreEnterTubeSquash or
    // SpawnScale cancels enterTubeStretch.
    TweenExt::setTweenId(visualStretch.TweenToYX(1.3f).SetTime(0.06f).SetLoopPingPong(-1), enterTubeStretch);
    // The sign keeps the rest offset on the right side of the centre: with an offset of 0.5 in y,
    // an upside-down cat aims at 0.5 below it instead of above.
    TweenExt::setTweenId(TweenExt::TweenPos(visual, tubeCenter + visualTFStartLocalPos * sign, enterDuration)
                             .SetEase(engine::Easing::OutQuad),
                         moveToTubeTween);
}

void PlayerAnimation::CancelPreEnterTubeSquash() {
    if (!inEnterTubeSquash_)
        return;
    inEnterTubeSquash_ = false;
    // The endless squash stops before the recovery starts, as both write the visual's scale.
    enterTubeStretch.Cancel();
    TweenExt::setTweenId(visualStretch.Recover().SetTime(0.1f), visualStretchTween);
    // Cancelled before the position is restored, so the move cannot pull the visual towards the
    // tube again.
    moveToTubeTween.Cancel();
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalPosition(visualTFStartLocalPos);
}

void PlayerAnimation::OnExitTubeEntrance() {
    // Shortens the tween that SpawnScale returns from 1 second to 0.8.
    SpawnScale(1).SetTime(0.8f);
}

engine::Tween& PlayerAnimation::SpawnScale(float overshoot) {
    // Ends a tube entry directly and not through CancelPreEnterTubeSquash, whose short recovery
    // would compete with the growth below.
    inEnterTubeSquash_ = false;
    enterTubeStretch.Cancel();
    moveToTubeTween.Cancel();
    ResetKittyVisual();
    if (engine::Transform* visual = visualTF.Get()) {
        visual->SetLocalPosition(visualTFStartLocalPos);
        // Written after the reset, which set the scale to one; the recovery then grows the cat
        // from nothing.
        visual->SetLocalScale(engine::Vector3::zero());
    }
    return TweenExt::setTweenId(
        visualStretch.Recover().SetTime(1).SetEase(engine::Easing::OutElastic).SetOvershoot(overshoot),
        visualStretchTween);
}

void PlayerAnimation::PlayUnableToDisassemble() {
    engine::Transform* node = toastNode.Get();
    if (!node)
        return;
    // The toast is lifted half a unit at once and falls back in 0.2 seconds; the ring plays when
    // it lands.
    node->SetLocalPosition({0, 0.5f, 0});
    // The tween may outlast this presentation, so the callback holds a Ref and checks it before
    // use.
    engine::Ref<PlayerAnimation> self = this;
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosY(node, 0, 0.2f).SetEase(engine::Easing::InCubic).SetOnComplete([self] {
            if (PlayerAnimation* owner = self.Get())
                if (Blip* ring = owner->blip.Get())
                    ring->Play();
        }),
        toastOnBackTween);
}

// ---- spins ----

void PlayerAnimation::RecordSpinStart() {
    startSpinTime = Now();
    spinCount = 0;
}

void PlayerAnimation::FlagSpin() {
    ++spinCount;
}

bool PlayerAnimation::CheckDizzy() const {
    const float elapsed = Now() - startSpinTime;
    // After 7 seconds, 28 spins give exactly 4 a second and are not enough; 29 are. The elapsed
    // test comes first, which also keeps a zero time out of the division.
    return elapsed > 6 && static_cast<float>(spinCount) / elapsed > 4;
}

void PlayerAnimation::SetWalkDirection(Direction direction) {
    engine::Transform* wall = wallClimbTF.Get();
    if (!wall)
        return;
    float angle = 0;
    switch (direction) {
    case Direction::UP:
        angle = 180;
        break;
    case Direction::LEFT:
        angle = -90;
        break;
    case Direction::RIGHT:
        angle = 90;
        break;
    case Direction::DOWN:
        angle = 0;
        break;
    default:
        // Without one of the four directions only the position goes back to rest; the last turn is
        // kept.
        wall->SetLocalPosition(wallClimbStartLocalPos);
        return;
    }
    const engine::Vector3 euler = wall->localEulerAngles();
    // Only z follows the direction; x and y keep whatever turn the transform has.
    wall->SetLocalEulerAngles({euler.x, euler.y, angle});
    wall->SetLocalPosition(direction == Direction::UP ? engine::Vector3(0, wallClimbOffset, 0)
                                                      : wallClimbStartLocalPos);
}

// ---- the toast on the back ----

void PlayerAnimation::SetToastOnBack(bool show, bool alive) {
    // Remembered even when no toast is present, because SetToastModels applies it again to the
    // models that arrive later.
    isToastOnBack = show;
    ToastModel* toast = toastOnBack.Get();
    if (!toast)
        return;
    if (show) {
        toast->gameObject()->SetActive(true);
        toast->SetInControl(alive);
    } else {
        toast->gameObject()->SetActive(false);
    }
    // A toast that hides the cat does so only while shown; in every other case this call makes the
    // model active again.
    if (KittyModel* model = kittyModel.Get())
        model->gameObject()->SetActive(!(show && toast->shouldHideKitty));
}

void PlayerAnimation::SetCloneToastOnBack(bool show) {
    isCloneToastOnBack = show;
    if (ToastModel* clone = cloneToastOnBack.Get())
        clone->gameObject()->SetActive(show);
}

void PlayerAnimation::SetToastModels(const std::vector<ToastModel*>& models) {
    if (models.size() < 2 || !models[0] || !models[1])
        return;
    // Only the first name is examined: if it contains CLONE the two are swapped, otherwise the
    // first is the main toast whatever the second is called.
    const bool firstIsClone = models[0]->gameObject()->name.find(CLONE) != std::string::npos;
    ToastModel* main = firstIsClone ? models[1] : models[0];
    ToastModel* clone = firstIsClone ? models[0] : models[1];
    for (ToastModel* old : {toastOnBack.Get(), cloneToastOnBack.Get()})
        if (old && old != main && old != clone)
            engine::Destroy(old->gameObject());
    toastOnBack = main;
    cloneToastOnBack = clone;
    // New models take over the shown state of the old ones, and the main toast is set as alive.
    SetToastOnBack(isToastOnBack, true);
    SetCloneToastOnBack(isCloneToastOnBack);
    toastAnchorIndex = main->anchorIndex;
    UpdateToastConstraint();
}

void PlayerAnimation::UpdateToastConstraint() {
    const KittyModel* model = kittyModel.Get();
    engine::Transform* anchor = model ? model->GetAnchorByIndex(toastAnchorIndex) : nullptr;
    if (engine::RotationConstraint* turn = toastOnBackRotConstraint.Get()) {
        // Counts down because each removal shifts the later entries, which would make a forward
        // loop skip some.
        for (int i = static_cast<int>(turn->sources.size()) - 1; i >= 0; --i)
            turn->RemoveSource(i);
        turn->transform()->SetLocalPosition(engine::Vector3::zero());
        // Without an anchor the constraint keeps no source, and the holder stays at the zero
        // position set above.
        if (anchor)
            turn->AddSource({anchor, 1});
    }
    if (engine::PositionConstraint* position = toastOnBackPosConstraint.Get()) {
        position->sources.clear();
        position->transform()->SetLocalRotation(engine::Quaternion::identity());
        if (anchor)
            position->AddSource({anchor, 1});
    }
}

void PlayerAnimation::SetKittyModel(KittyModel* model) {
    if (!model)
        return;
    KittyModel* old = kittyModel.Get();
    // Assigned first, since the constraint update and the random idle below both read the model
    // from this field.
    kittyModel = model;
    // The swap highlight and the outline refresh follow the new model's outline.
    if (!model->outlines.empty())
        if (engine::Outline* outline = model->outlines.front().Get()) {
            // The present colour is carried over, so a swap highlight that is on survives the
            // change of skin.
            outline->frontColor = mainOutline ? mainOutline->frontColor : normalColor;
            // Drops empty entries and the old main outline. It must run before mainOutline is
            // replaced, or the comparison would look for the new one.
            std::erase_if(outlineParts, [&](const engine::Ref<engine::Outline>& part) {
                return !part || part.Get() == mainOutline.Get();
            });
            mainOutline = outline;
            outlineParts.emplace_back(outline);
        }
    UpdateToastConstraint();
    // Both parts are required, and the flag must be set before PlayRandomIdle, which does nothing
    // while it is false.
    haveAnimator = model->animator && model->tail;
    if (GameLauncher::GameMode != GameMode::WorldBase && GameLauncher::GameMode != GameMode::LdBrowse)
        GameUtil::Dispatch(this, GameEvent::SetGameMirror, model->shouldMirror);
    if (canPlayRandomIdle)
        PlayRandomIdle();
    // The old model goes only after its outline colour has been read and the constraints have
    // moved to the new anchors. Receiving the same model again destroys nothing.
    if (old && old != model)
        engine::Destroy(old->gameObject());
    // The new model has missed the hiding done in SetToastOnBack, so it is done again here for a
    // toast that is still shown.
    if (const ToastModel* toast = toastOnBack.Get())
        if (isToastOnBack && toast->gameObject()->activeSelf() && toast->shouldHideKitty)
            model->gameObject()->SetActive(false);
}

// ---- outline ----

void PlayerAnimation::SetSwapActiveOutline(bool state) {
    if (engine::Outline* outline = mainOutline.Get())
        outline->frontColor = state ? swapActiveColor : normalColor;
}

void PlayerAnimation::UpdateOutlines() {
    for (const engine::Ref<engine::Outline>& ref : outlineParts) {
        engine::Outline* outline = ref.Get();
        // An entry can be empty, for example when the default model came without an outline.
        if (!outline)
            continue;
        for (auto* mesh : outline->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            outline->AddRenderer(mesh);
        for (auto* mesh : outline->gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            outline->AddRenderer(mesh);
    }
}

// ---- death ----

void PlayerAnimation::PlayDeath() {
    DeathSequence().Forget();
}

engine::Task<void> PlayerAnimation::DeathSequence() {
    // Stopped before the reset, so the cat holds its pose during the shake and the fall.
    if (engine::Animator* model = animator())
        model->SetEnabled(false);
    ResetKittyVisual();
    float shakeAmount = 0.2f;
    if (Vibrator* shaker = vibrator.Get()) {
        shaker->Shake();
        // The shake amount also serves as seconds in the delay below; without a vibrator, 0.2
        // gives a wait of 0.5 seconds.
        shakeAmount = shaker->shakeAmount;
    }
    const engine::CancellationToken token = GameUtil::GetToken(this, DEATH_TASK);
    engine::Ref<PlayerAnimation> self = this;
    co_await GameUtil::TaskDelay(shakeAmount + 0.3f, token);
    // The presentation may be destroyed during the wait, so from here on members are reached only
    // through the checked owner.
    PlayerAnimation* owner = self.Get();
    if (!owner)
        co_return;
    if (engine::Transform* visual = owner->visualTF.Get()) {
        // Depth has its own tween id, as it runs at the same time as the fall, which uses
        // visualPosTween.
        TweenExt::setTweenId(TweenExt::TweenLocalPosByZ(visual, -4, 0.5f), owner->visualPosZTween);
        TweenExt::setTweenId(
            TweenExt::TweenLocalPosByY(visual, -60, 1.5f).SetEase(engine::Easing::InBack).SetOvershoot(1),
            owner->visualPosTween);
    }
    // 24 * 360 is 8640 degrees over 8 seconds, three turns a second, so the spin outlasts the 1.5
    // second fall.
    if (engine::Transform* rotation = owner->visualRotationTF.Get())
        TweenExt::setTweenId(
            TweenExt::TweenRotateAroundLocal(rotation, engine::Vector3::forward(), 24 * 360.0f, 8),
            owner->visualRotationTween);
}

void PlayerAnimation::CancelDeath() {
    // Cancels the token that DeathSequence waits on, for a death still in its shake; the lines
    // below stop one already falling.
    GameUtil::CancelToken(this, DEATH_TASK);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Cancel();
    // Tweens stop where they are and the animator stays disabled. ResetKittyVisual restores the
    // pose and SetAnimatorEnable the animator, but only this method cancels the depth tween.
    visualRotationTween.Cancel();
    visualPosTween.Cancel();
    visualPosZTween.Cancel();
}

// ---- tail hooks ----

void PlayerAnimation::OnFlip() {
    if (!haveAnimator)
        return;
    // haveAnimator was worked out when the model arrived, so the model and its tail are checked
    // again before use.
    if (KittyModel* model = kittyModel.Get())
        if (TailAnimation* tail = model->tail.Get())
            tail->FlipStiffForAWhile();
}

void PlayerAnimation::OnLand() {
    if (!haveAnimator)
        return;
    if (KittyModel* model = kittyModel.Get())
        if (TailAnimation* tail = model->tail.Get())
            tail->LandForAWhile();
}

void PlayerAnimation::SetExtraKitty(bool state) {
    // Without an extra cat assigned, the call has no effect.
    if (engine::GameObject* extra = extraKitty.Get())
        extra->SetActive(state);
}
