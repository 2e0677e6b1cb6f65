/*
 * Runs a visit to the skin vendor on two flags: isWorking spans the open visit, and inTransition
 * shuts out input while the cat travels or a gift is handed over. OnContainerFlowInit has to set
 * the anchors before Show will open anything. Show starts EnterVendorAsync, after which Update
 * turns input into entries of signList, and the last entry goes through CheckMatch to PlayRight or
 * PlayWrong. HideAsync gives back the controls, the camera and the cat's old place. Tween handles
 * live in members so that a later step can cancel or replace a motion still under way.
 */
#include "game/hub/WBSkinVendorFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

const engine::ListenerTable& WBSkinVendorFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&WBSkinVendorFlow::OnShowSkinVendor>("OnShowSkinVendor", {GameEvent::ShowSkinVendor}),
        engine::On<&WBSkinVendorFlow::OnContainerFlowInit>("OnContainerFlowInit",
                                                           {GameEvent::ContainerFlowInit}),
    };
    return table;
}

// Looked up afresh on each call and null when there is no player manager, so callers test the
// result, also after every wait.
PlayerZuri* WBSkinVendorFlow::Cat() const {
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    return players ? players->playerZuri() : nullptr;
}

void WBSkinVendorFlow::OnDestroy() {
    if (openToken_)
        openToken_->Cancel();
    // A visit cut short by destruction never reaches the end of HideAsync, so the menu and input
    // switches that outlive this object are turned back on here.
    if (isWorking) {
        InGameUIManager::ListenToInput = true;
        if (VeInputManager* input = VeInputManager::GetInstance())
            input->Active();
    }
}

void WBSkinVendorFlow::OnContainerFlowInit() {
    auto* flow = engine::GameObject::FindObjectOfType<WorldBaseGameFlow>();
    if (!flow || !flow->BuildingPosition(WorldBaseGameFlow::SKIN_VENDOR)) {
        engine::Log::Error("Skin vendor: no \"{}\" building; the vendor stays shut",
                           WorldBaseGameFlow::SKIN_VENDOR);
        return;
    }
    // The wheel stands where the hub's anchors put the vendor; the cat runs on its top.
    const HubAnchor* stand = flow->BuildingAnchor(WorldBaseGameFlow::SKIN_VENDOR);
    if (!stand)
        return;
    const engine::Vector2 at = stand->at;
    // Only the first run builds the wheel; a later one, or a wheel assigned beforehand, is just
    // moved to the stand.
    if (!wheelAnchor) {
        engine::GameObject* wheel = engine::GameObject::Create("Vendor Wheel");
        auto* look = wheel->AddComponent<engine::SpriteRenderer>();
        look->SetSharedMaterial(
            GadgetLook::PlainMaterial("Vendor Wheel", engine::Color(0.85f, 0.45f, 0.3f, 1)));
        look->size = stand->size;
        look->sortingOrder = -8;
        wheelAnchor = wheel->transform();
    }
    // The stand's position is its bottom edge, so the centre lies half a height up. With at.y 0
    // and a height of 2, the wheel sits at 1 and the cat runs at 2.45.
    wheelAnchor->SetPosition({at.x, at.y + stand->size.y / 2, 0.5f});
    runAnchor = {at.x, at.y + stand->size.y + 0.45f, 0};
    spawnGiftAnchor = {at.x, at.y + 1.5f, 0};
    showGiftAnchor = {at.x, at.y + 4, 0};
    anchorsSet = true;
}

void WBSkinVendorFlow::OnShowSkinVendor() {
    // Show itself tests only isWorking, which HideAsync clears at its start; the inTransition test
    // is what refuses a reopening while the cat is still on its way back.
    if (!isWorking && !inTransition)
        Show();
}

void WBSkinVendorFlow::Show() {
    if (isWorking)
        return;
    if (!anchorsSet) {
        engine::Log::Error("Skin vendor: no wheel anchors; the vendor stays shut");
        return;
    }
    // signIndex and signList are cleared together here and wherever a code ends, because Update
    // advances them in step and CheckMatch reads the whole list.
    signIndex = 0;
    signList.clear();
    inTransition = true;
    isWorking = true;
    if (openToken_)
        openToken_->Cancel();
    // A cancelled source stays cancelled, so each opening needs a new one for its own wrong-code
    // sequence.
    openToken_ = std::make_shared<engine::CancellationTokenSource>();
    InGameUIManager::ListenToInput = false;
    GameUtil::Dispatch(this, GameEvent::HideOnScreenMenuButton);
    if (PlayerZuri* cat = Cat())
        cat->InitAssembleState(1);
    if (engine::GameObject* close = skinVendorCloseButton.Get())
        close->SetActive(true);
    SetSignNode(true);
    VeskSFXUtil::PlaySFX(this, openSfx);
    GameUtil::Dispatch(this, GameEvent::PixelCameraLookAt, pixelCamOffsetL, pixelCamZoom);
    ResetSigns();
    EnterVendorAsync().Forget();
}

void WBSkinVendorFlow::ResetSigns() {
    signTweens_.resize(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // The running tween goes first; left alive, it would write its own scale over the zero set
        // below.
        signTweens_[i].Cancel();
        if (engine::ui::Image* image = images[i].Get())
            image->transform()->SetLocalScale(engine::Vector3::zero());
    }
}

// Moves the model's local height and not the cat's own transform, so the hop can run along with
// the position tween. Up and back at 0.2 s each fill the 0.4 s of that travel.
void WBSkinVendorFlow::ModelHop(float height) {
    PlayerZuri* cat = Cat();
    PlayerAnimation* look = cat ? PlayerAnimation::Of(cat) : nullptr;
    engine::Transform* visual = look ? look->visualTF.Get() : nullptr;
    if (!visual)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosByY(visual, height, 0.2f).SetEase(engine::Easing::OutSine).SetLoopPingPong(1),
        hopTween);
}

engine::Task<void> WBSkinVendorFlow::EnterVendorAsync() {
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
    SlowMotion::InA11ySlowMotion = false;
    SlowMotion::AllowInputA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    if (PlayerZuri* cat = Cat()) {
        // Must be read before the tween starts, since HideAsync sends the cat back to this point.
        zuriEnterPos = cat->transform()->position();
        cat->Freeze();
        TweenExt::setTweenId(
            TweenExt::TweenPos(cat->transform(), runAnchor, 0.4f).SetEase(engine::Easing::InOutSine),
            catMoveTween);
        ModelHop(2);
    }
    // Matches the length of the move to the wheel. Input and inTransition are released only once
    // the cat has arrived, and the run to the left sets wheel and sound going.
    co_await GameUtil::TaskDelay(this, 0.4f);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    inTransition = false;
    PlayRunLeft();
}

void WBSkinVendorFlow::Update() {
    if (!isWorking || inTransition)
        return;
    auto* input = ZuriInputManager::GetInstance();
    if (!input)
        return;
    // After the twelfth entry signIndex stays at 12 while PlayWrong runs, so further moves are
    // ignored until it resets the index to 0.
    if (signIndex < TotalCount) {
        bool entered = true;
        // At most one move is taken per frame, jump before left before right. The numbers 0, 1 and
        // 2 serve both as digits of the code and as indices into signSprites.
        if (input->IsJumpButtonDown()) {
            signList.push_back(0);
            PlayJump();
            PlaySign(signIndex, 0);
        } else if (input->IsMoveLeft()) {
            signList.push_back(1);
            PlaySign(signIndex, 1);
            PlayRunLeft();
        } else if (input->IsMoveRight()) {
            signList.push_back(2);
            PlaySign(signIndex, 2);
            PlayRunRight();
        } else {
            entered = false;
        }
        if (entered) {
            // Raised after PlaySign, which needs the zero-based slot: the first move fills image 0
            // and the twelfth image 11, and then the count equals TotalCount.
            ++signIndex;
            if (signIndex == TotalCount)
                CheckMatch();
        }
    }
    // The flags are tested again because CheckMatch may just have begun PlayRight, which must not
    // be interrupted by leaving.
    if (input->IsInteractButtonDown() && isWorking && !inTransition)
        HideAsync().Forget();
}

void WBSkinVendorFlow::Hide() {
    if (isWorking && !inTransition)
        HideAsync().Forget();
}

void WBSkinVendorFlow::SetSignNode(bool state) {
    if (engine::GameObject* node = signNode.Get())
        node->SetActive(state);
}

// An index outside the images or signs shows nothing, yet the move still counts, because Update
// records it separately.
void WBSkinVendorFlow::PlaySign(int imageIndex, int spriteIndex) {
    if (imageIndex < 0 || imageIndex >= static_cast<int>(images.size()) || spriteIndex < 0 ||
        spriteIndex >= static_cast<int>(signSprites.size()))
        return;
    engine::ui::Image* image = images[static_cast<size_t>(imageIndex)].Get();
    if (!image)
        return;
    if (auto* sign = image->GetComponentInChildren<engine::ui::Text>())
        sign->text = signSprites[static_cast<size_t>(spriteIndex)];
    // PlayWrong leaves the images in wrongColor, so white is restored before the sign grows from
    // nothing again.
    image->color = engine::Color(1, 1, 1, 1);
    image->transform()->SetLocalScale(engine::Vector3::zero());
    signTweens_.resize(images.size());
    TweenExt::setTweenId(TweenExt::TweenScale(image->transform(), engine::Vector3::one(), 0.3f)
                             .SetEase(engine::Easing::OutBack),
                         signTweens_[static_cast<size_t>(imageIndex)]);
    VeskSFXUtil::PlaySFX(this, inputSFX);
}

// The flag keeps repeated moves from starting the sound again on top of itself; StopSurfSound
// clears it.
void WBSkinVendorFlow::StartSurfSound() {
    if (wheelSfxPlaying)
        return;
    VeskSFXUtil::PlaySFX(this, sfxSurfStart);
    wheelSfxPlaying = true;
}

void WBSkinVendorFlow::StopSurfSound() {
    if (!wheelSfxPlaying)
        return;
    VeskSFXUtil::PlaySFX(this, sfxSurfEnd);
    wheelSfxPlaying = false;
}

// Turns once every 0.8 s without end. The sign of wheelSpinDirection picks the sense, so a caller
// changing direction must set it before calling.
void WBSkinVendorFlow::StartWheel() {
    engine::Transform* wheel = wheelAnchor.Get();
    if (!wheel)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenRotateAroundLocal(wheel, wheelSpinAxis, 360.0f * wheelSpinDirection, 0.8f)
            .SetEase(engine::Easing::Linear)
            .SetRepeat(-1),
        wheelTween);
}

void WBSkinVendorFlow::StopWheel() {
    engine::Transform* wheel = wheelAnchor.Get();
    if (!wheel)
        return;
    // One more eased turn in the same direction, in place of the endless one.
    TweenExt::setTweenId(
        TweenExt::TweenRotateAroundLocal(wheel, wheelSpinAxis, 360.0f * wheelSpinDirection, 0.8f)
            .SetEase(engine::Easing::OutCubic),
        wheelTween);
}

void WBSkinVendorFlow::PlayJump() {
    PlayerZuri* cat = Cat();
    if (!cat)
        return;
    if (PlayerAnimation* look = PlayerAnimation::Of(cat))
        look->PlayJump();
    // The jump is relative to the current height, so the cat is first put back on runAnchor.
    // Otherwise a jump begun in mid-air or during another move would start from the wrong height.
    catMoveTween.Cancel();
    cat->transform()->SetPosition(runAnchor);
    TweenExt::setTweenId(
        TweenExt::TweenPosByY(cat->transform(), 3, 0.2f).SetEase(engine::Easing::OutSine).SetLoopPingPong(1),
        zuriJumpTween);
    // The step runs 0.4 s later, after 0.2 s up and 0.2 s down, and holds a Ref so that it can
    // tell if this object has gone by then.
    engine::Ref<WBSkinVendorFlow> self(this);
    TweenExt::setTweenId(TweenExt::After(gameObject(), 0.4f,
                                         [self](const engine::TweenParam&) {
                                             WBSkinVendorFlow* live = self.Get();
                                             if (!live)
                                                 return;
                                             if (PlayerZuri* jumper = live->Cat())
                                                 if (PlayerAnimation* look = PlayerAnimation::Of(jumper))
                                                     look->PlaySwim();
                                             live->StartWheel();
                                             live->StartSurfSound();
                                         }),
                         zuriJumpEndTween);
}

void WBSkinVendorFlow::RunTo(bool left) {
    PlayerZuri* cat = Cat();
    if (!cat)
        return;
    if (PlayerAnimation* look = PlayerAnimation::Of(cat))
        look->PlaySwim();
    // The cat should face right exactly when left is false, so equal values mean it faces the
    // wrong way: running left while facing right gives true == true and flips it.
    if (cat->IsFacingRight == left)
        cat->InstantFlip();
    wheelSpinDirection = left ? 1.0f : -1.0f;
    StartWheel();
    StartSurfSound();
}

void WBSkinVendorFlow::PlayRunLeft() {
    RunTo(true);
}

void WBSkinVendorFlow::PlayRunRight() {
    RunTo(false);
}

// Joins the moves into a string of digits, oldest first: jump, left, right, right becomes "0122".
// Missing settings count as no match.
void WBSkinVendorFlow::CheckMatch() {
    std::string code;
    for (int move : signList)
        code += static_cast<char>('0' + move);
    std::shared_ptr<PlayerSkinVendorSettings> settings = PlayerSkinVendorSettings::GetSettings();
    std::optional<std::string> key = settings ? settings->CheckMatch(code) : std::nullopt;
    if (key)
        PlayRight(*key).Forget();
    else
        PlayWrong(openToken_ ? openToken_->Token() : engine::CancellationToken()).Forget();
}

// Has to outlast ShrinkSigns. With twelve images this is 0.66 s, while the last shrink starts at
// 0.44 s and ends at 0.64 s; the margin is used up at fourteen images, so the two sets of numbers
// must change together.
float WBSkinVendorFlow::ShrinkTime() const {
    return static_cast<float>(images.size()) * 0.03f + 0.3f;
}

void WBSkinVendorFlow::ShrinkSigns() {
    signTweens_.resize(images.size());
    // Walks backwards so that the last sign goes first: of twelve, image 11 has no delay and image
    // 0 waits 0.44 s. Testing before the decrement lets the unsigned index stop at zero, also for
    // an empty list.
    for (size_t i = images.size(), order = 0; i-- > 0; ++order)
        if (engine::ui::Image* image = images[i].Get())
            TweenExt::setTweenId(TweenExt::TweenScale(image->transform(), engine::Vector3::zero(), 0.2f)
                                     .SetEase(engine::Easing::InSine)
                                     .SetDelay(static_cast<float>(order) * 0.04f),
                                 signTweens_[i]);
}

// Takes the key by value because the coroutine outlives the local in CheckMatch that it comes
// from.
engine::Task<void> WBSkinVendorFlow::PlayRight(std::string matchSkinKey) {
    inTransition = true;
    signIndex = 0;
    signList.clear();
    // Leaves time for the last sign's 0.3 s growth and for a final jump to land before the wheel
    // stops.
    co_await GameUtil::TaskDelay(this, 0.4f);
    VeskSFXUtil::PlaySFX(this, rightCodeSFX);
    StopSurfSound();
    // A jump's end step must not start the wheel again after the stop.
    zuriJumpEndTween.Cancel();
    StopWheel();
    if (PlayerZuri* cat = Cat())
        if (PlayerAnimation* look = PlayerAnimation::Of(cat))
            look->PlayIdle();
    ShrinkSigns();
    co_await GameUtil::TaskDelay(this, ShrinkTime());
    VeskSFXUtil::PlaySFX(this, inputSFX);
    std::shared_ptr<engine::Template> source = engine::Template::Load(UnlockableItemUnit::kTemplatePath);
    // Both are Refs because they are used again after waits, during which the gift may have been
    // destroyed.
    engine::Ref<UnlockableItem> gift;
    engine::Ref<engine::GameObject> giftObject;
    if (source) {
        engine::GameObject* object =
            engine::Instantiate(*source, spawnGiftAnchor, engine::Quaternion::identity());
        object->SetActive(true);
        giftObject = object;
        if (auto* unit = object->GetComponent<UnlockableItemUnit>(); unit && unit->unlockableItem) {
            gift = unit->unlockableItem;
            // The key has to be set before LoadModelByKey, which picks the model from it.
            gift->itemKey = matchSkinKey;
            gift->LoadModelByKey();
        }
        TweenExt::TweenPos(object->transform(), showGiftAnchor, 1).SetEase(engine::Easing::OutBack);
    } else {
        engine::Log::Error("Skin vendor: no gift template; \"{}\" is not handed out", matchSkinKey);
    }
    co_await GameUtil::TaskDelay(this, 1);
    if (UnlockableItem* item = gift.Get())
        co_await item->CollectTask();
    // The next code can be entered from here on, while the gift object stays for another 3 s
    // before it is removed.
    inTransition = false;
    co_await GameUtil::TaskDelay(this, 3);
    if (engine::GameObject* object = giftObject.Get())
        engine::Destroy(object);
}

// Leaves inTransition alone, so the player may walk away during the flash. The token then ends the
// sequence, which keeps its final reset from wiping moves entered in a later visit.
engine::Task<void> WBSkinVendorFlow::PlayWrong(engine::CancellationToken token) {
    VeskSFXUtil::PlaySFX(this, wrongCodeSFX);
    for (const engine::Ref<engine::ui::Image>& slot : images)
        if (engine::ui::Image* image = slot.Get()) {
            engine::Ref<engine::ui::Image> target(image);
            TweenExt::Tween(this, image->color, wrongColor)
                .SetTime(0.3f)
                .SetEase(engine::Easing::InSine)
                .SetOnUpdateColor([target](engine::Color color) {
                    if (engine::ui::Image* live = target.Get())
                        live->color = color;
                });
        }
    co_await GameUtil::TaskDelay(this, 0.5f, token);
    ShrinkSigns();
    co_await GameUtil::TaskDelay(this, ShrinkTime(), token);
    signIndex = 0;
    signList.clear();
}

engine::Task<void> WBSkinVendorFlow::HideAsync() {
    if (!isWorking)
        co_return;
    inTransition = true;
    SlowMotion::AllowInputA11ySlowMotion = true;
    GameUtil::Dispatch(this, GameEvent::ShowOnScreenMenuButton);
    signIndex = 0;
    // Cleared before the first wait, so that a second call returns at the top and Update stops
    // reading moves.
    isWorking = false;
    if (openToken_)
        openToken_->Cancel();
    ResetSigns();
    if (engine::GameObject* close = skinVendorCloseButton.Get())
        close->SetActive(false);
    SetSignNode(false);
    zuriJumpEndTween.Cancel();
    StopWheel();
    // The jump and the trip home both write the cat's position, so the jump has to end before the
    // new tween starts.
    zuriJumpTween.Cancel();
    StopSurfSound();
    GameUtil::Dispatch(this, GameEvent::PixelCameraLookAt, engine::Vector3::zero(), 1.0f);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
    if (PlayerZuri* cat = Cat()) {
        cat->Freeze();
        TweenExt::setTweenId(
            TweenExt::TweenPos(cat->transform(), zuriEnterPos, 0.4f).SetEase(engine::Easing::InOutSine),
            catMoveTween);
        ModelHop(2);
    }
    // Waits out the 0.4 s trip; the cat is released, and the menu listens again, only after it is
    // back where it came from.
    co_await GameUtil::TaskDelay(this, 0.4f);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    if (PlayerZuri* cat = Cat())
        cat->UnFreeze();
    inTransition = false;
    InGameUIManager::ListenToInput = true;
}
