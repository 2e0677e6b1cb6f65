/*
 * Runs the closing scene in two stages picked by the text of a trigger event. The first stage
 * raises isZURILeaving and looks up the cat's movement ability; from then on Update pushes the cat
 * right until OnHideInGameMenu lowers the flag. The second stage starts independent tweens for the
 * credits and the camera, plus a timer that ends the level. Scene references are tested before
 * use, so a scene without one of them merely loses that piece.
 */
#include "game/story/w05/PfGameEnding.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/services/GameProgress.h"
#include "game/services/SegmentAPI.h"
#include "game/services/VeInputManager.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& PfGameEnding::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfGameEnding::OnTriggerTargetEvent>("OnTriggerTargetEvent",
                                                        {GameEvent::TriggerTargetEvent}),
        engine::On<&PfGameEnding::OnHideInGameMenu>("OnHideInGameMenu", {GameEvent::HideInGameMenu}),
    };
    return table;
}

void PfGameEnding::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == "start ending")
        StartEnding();
    else if (eventName == "credit")
        Credit();
}

void PfGameEnding::StartEnding() {
    isZURILeaving = true;
    GameUtil::Dispatch(this, GameEvent::SpeedRunTimerEnd);
    if (VeInputManager* input = inputManager.Get())
        input->DeActive();
    if (PlayerZuri* cat = playerZuri.Get())
        horizontalMovement = cat->FindAbility<ZuriCharacterHorizontalMovement>();
    // The ability stops reading input here because Update supplies its horizontal move from now
    // on.
    if (ZuriCharacterHorizontalMovement* walk = horizontalMovement.Get())
        walk->ReadInput = false;
    ZuriSoundManager::PlayWorldBaseBGM();
    if (SegmentAPI* analytics = SegmentAPI::Instance())
        analytics->Track(SegmentAPI::Actions::GameCompleted);
    if (engine::ui::CanvasGroup* credits = creditsCanvasGroup.Get()) {
        credits->alpha = 0.0f;
        // The tween waits before it starts: with a creditShowDelay of 2 s the credits stay at
        // alpha 0 until 2 s and reach 1 at 3 s.
        TweenExt::TweenAlpha(credits, 1.0f, 1.0f)
            .SetDelay(creditShowDelay)
            .SetEase(EaseType::InOut(Ease::Sine));
    }
}

void PfGameEnding::Update() {
    if (!isZURILeaving)
        return;
    if (ZuriCharacterHorizontalMovement* walk = horizontalMovement.Get())
        walk->SetHorizontalMove(1.0f);
}

void PfGameEnding::OnHideInGameMenu() {
    if (!isZURILeaving)
        return;
    isZURILeaving = false;
    if (ZuriCharacterHorizontalMovement* walk = horizontalMovement.Get()) {
        // The last move that Update set was 1, so it is zeroed before input is read again;
        // otherwise the push to the right could outlast the scene.
        walk->SetHorizontalMove(0.0f);
        walk->ReadInput = true;
    }
}

void PfGameEnding::Credit() {
    if (engine::Transform* credits = creditTF.Get()) {
        // Credits on a canvas move by their anchored position.
        if (auto* rect = credits->gameObject()->GetComponent<engine::ui::RectTransform>()) {
            const engine::Vector2 from = rect->anchoredPosition;
            const engine::Vector2 by{creditMoveOffset.x, creditMoveOffset.y};
            const engine::Ref<engine::ui::RectTransform> moved = rect;
            // The position is computed from the captured start rather than added up frame by
            // frame, so no error builds up: with from.y = 100 and by.y = 900, t = 0.5 gives 550.
            TweenExt::Tween(this, 0.0f, 1.0f)
                .SetTime(creditMoveTime)
                .SetEase(animationCurve)
                .SetOnUpdate([moved, from, by](float t) {
                    if (engine::ui::RectTransform* live = moved.Get())
                        live->anchoredPosition = from + by * t;
                });
        } else {
            TweenExt::TweenLocalPosBy(credits, creditMoveOffset, creditMoveTime).SetEase(animationCurve);
        }
    }
    if (CameraManager* cameras = CameraManager::instance())
        if (engine::Transform* agent = cameras->cameraAgent.Get())
            TweenExt::TweenLocalPosBy(agent, endingCamOffset, endingCamTime).SetEase(animationCurve);
    // The timer counts from the start of the scroll, so 10 s of movement and a 2 s end delay load
    // the hub after 12 s. The level is finished before the hub loads.
    TweenExt::After(this, creditMoveTime + creditEndDelay, [] {
        GameProgress::FinishCurrentLevel();
        GameLauncher::LoadWorldBase();
    });
}
