/*
 * Runs the mini-game cabinet from its opening event to a close or the choice of a game. Show works
 * out how many games are on offer, brings the index into that range, fills the three slots and
 * takes the input away; Update then turns keys into calls of Last, Next, Enter and Hide. A step
 * changes the index and the pictures at once and only animates the row's position. showing guards
 * all of these calls and drops as soon as a close or a choice begins. Hide gives the input back,
 * or OnDestroy does so after Enter.
 */
#include "game/hub/WBMiniGamesFlow.h"

#include "engine/input/Input.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/GameProgress.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/ui/menus/InGameUIManager.h"
#include "game/ui/touch/FakeButton.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

const engine::ListenerTable& WBMiniGamesFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&WBMiniGamesFlow::OnShowMiniGamesWindow>("OnShowMiniGamesWindow",
                                                            {GameEvent::ShowMiniGamesWindow}),
    };
    return table;
}

// The highest world counts, so the tests run from the top down: with W04 on, the offer is 4 even
// if W03 is off. The shorter of the two lists caps it: an offer of 5 with 3 scenes gives 3, and an
// empty list gives 0.
int WBMiniGamesFlow::CheckUnlcok() const {
    int offered = 1;
    if (GameProgress::HasFeature("W05"))
        offered = 5;
    else if (GameProgress::HasFeature("W04"))
        offered = 4;
    else if (GameProgress::HasFeature("W03"))
        offered = 3;
    else if (GameProgress::HasFeature("W02"))
        offered = 2;
    const int listed = static_cast<int>(std::min(miniGamesSprites.size(), miniGamesScenes.size()));
    return std::min(offered, listed);
}

// Not a modulo: whatever lies past an end goes to the opposite end. With 5 games -1 gives 4 and 5
// gives 0, but 7 gives 0 too, which is enough for neighbours one step away. The callers rule out
// an offer of zero first, as it would turn -1 into -1.
int WBMiniGamesFlow::Wrap(int index) const {
    if (index < 0)
        return maxIndex - 1;
    if (index >= maxIndex)
        return 0;
    return index;
}

engine::Color WBMiniGamesFlow::GetSprite(int index) const {
    // Without games the slot is made fully transparent, and the empty list is not indexed.
    if (maxIndex <= 0)
        return engine::Color(0, 0, 0, 0);
    return miniGamesSprites[static_cast<size_t>(Wrap(index))];
}

std::string WBMiniGamesFlow::GetTitle(int index) const {
    if (maxIndex <= 0)
        return {};
    const auto at = static_cast<size_t>(Wrap(index));
    // The offer is not capped by the number of titles, so this list needs a bounds check of its
    // own; a game without a title has a blank picture.
    return at < miniGamesTitles.size() ? miniGamesTitles[at] : std::string();
}

void WBMiniGamesFlow::OnDestroy() {
    // Stopped first, so that a switch-off still waiting cannot take the input away again after it
    // is given back below.
    if (inputOffDelay_)
        inputOffDelay_->Cancel();
    // The hub unloads with the window open after `Enter`; the next scene's menus and the game's start
    // press need the input back.
    if (showing || entered_) {
        if (VeInputManager* input = VeInputManager::GetInstance())
            input->Active();
        InGameUIManager::ListenToInput = true;
    }
}

// Turns the input off 0.1 s after opening. The token belongs to the opening that started the wait,
// and Hide and OnDestroy cancel it to keep the switch-off from landing after them.
engine::Task<void> WBMiniGamesFlow::DelayedInputOff(engine::CancellationToken token) {
    co_await GameUtil::TaskDelay(this, 0.1f, token);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
}

void WBMiniGamesFlow::FillSlots() {
    // The neighbours may lie outside the range and are wrapped when read. With two games on offer
    // both sides show the other game; with one, all three slots show the same.
    const std::array<int, 3> at{currentIndex - 1, currentIndex, currentIndex + 1};
    for (size_t i = 0; i < miniGamesImages.size(); ++i) {
        if (engine::ui::Image* image = miniGamesImages[i].Get())
            image->color = GetSprite(at[i]);
        if (engine::ui::Text* label = miniGamesLabels[i].Get()) {
            const std::string term = GetTitle(at[i]);
            label->text = term.empty() ? std::string() : engine::Localization::TranslateOrTerm(term);
        }
    }
}

void WBMiniGamesFlow::Show() {
    if (showing)
        return;
    if (inputOffDelay_)
        inputOffDelay_->Cancel();
    // A cancelled source stays cancelled, so each opening needs a new one.
    inputOffDelay_ = std::make_shared<engine::CancellationTokenSource>();
    DelayedInputOff(inputOffDelay_->Token()).Forget();
    InGameUIManager::ListenToInput = false;
    VeskSFXUtil::PlaySFX(this, openSfx);
    showing = true;
    SlowMotion::InA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    GameUtil::Dispatch(this, GameEvent::ShowBuildingUI);
    // Counted anew at each opening, since more worlds may have been opened since the last one.
    maxIndex = CheckUnlcok();
    if (maxIndex <= 0)
        engine::Log::Warning("Mini-game cabinet: no games listed; the window stays empty");
    // The index of the last opening is kept if it still fits; 4 with 3 games on offer becomes 2.
    // std::clamp needs a lower bound no greater than the upper, so an offer of zero is handled
    // apart.
    currentIndex = maxIndex > 0 ? std::clamp(currentIndex, 0, maxIndex - 1) : 0;
    if (!GameProgress::HasFeature("Mini Games")) {
        GameProgress::SetFeatureOn("Player Check Mini Games");
        GameProgress::ShouldSave = true;
    }
    FillSlots();
    if (engine::ui::RectTransform* root = imageRootTF.Get())
        root->anchoredPosition = imageAnchorC;
    if (engine::ui::RectTransform* window = mainWindowsTF.Get()) {
        // The window is activated and shrunk to nothing before the tween starts, so that it grows
        // from a point and is not seen at full size first.
        window->gameObject()->SetActive(true);
        window->transform()->SetLocalScale(engine::Vector3::zero());
        TweenExt::setTweenId(TweenExt::TweenScale(window->transform(), engine::Vector3::one(), 0.5f)
                                 .SetEase(engine::Easing::OutExpo),
                             showTween);
    }
    if (engine::ui::CanvasGroup* bg = blackBG.Get()) {
        bg->gameObject()->SetActive(true);
        bg->alpha = 0;
        TweenExt::setTweenId(TweenExt::TweenAlpha(bg, 1, 0.3f), alphaTween);
    }
}

void WBMiniGamesFlow::Update() {
    if (!showing)
        return;
    VeInputManager* input = VeInputManager::GetInstance();
    if (!input)
        return;
    // One action a frame at most, with cancel first: pressed together with enter, it closes the
    // window and no game is loaded.
    if (input->IsUICancelDown())
        Hide();
    else if (input->IsUIMoveLeft())
        Last();
    else if (input->IsUIMoveRight())
        Next();
    // The mouse's button is a submit key too; a click or tap goes to the button it lands on instead,
    // so that one on "Previous" does not start the game.
    else if (input->IsUISelectDown() || (input->IsUISubmitDown() && !engine::Input::primaryPointer().down))
        Enter();
}

// Moves the choice by one and slides the row from the given position to the centre. As index and
// pictures change before the slide, a quick second press counts from the right game. With no games
// the index stays, but the sound and the slide still play.
void WBMiniGamesFlow::Step(int by, engine::Vector2 from, FakeButton* button) {
    VeskSFXUtil::PlaySFX(this, selectSfx);
    if (maxIndex > 0) {
        // One correction is enough because a step is 1 or -1: of 5 games, 4 goes on to 0 and 0
        // goes back to 4.
        currentIndex += by;
        if (currentIndex < 0)
            currentIndex = maxIndex - 1;
        else if (currentIndex >= maxIndex)
            currentIndex = 0;
    }
    FillSlots();
    if (engine::ui::RectTransform* root = imageRootTF.Get()) {
        root->anchoredPosition = from;
        // The tween holds a Ref and not the bare pointer, so an update after the row is destroyed
        // does nothing.
        engine::Ref<engine::ui::RectTransform> target(root);
        TweenExt::setTweenId(TweenExt::Tween(this, from, imageAnchorC)
                                 .SetTime(0.3f)
                                 .SetEase(engine::Easing::OutCubic)
                                 .SetOnUpdateVector2([target](engine::Vector2 at) {
                                     if (engine::ui::RectTransform* rect = target.Get())
                                         rect->anchoredPosition = at;
                                 }),
                             imagePosTween);
    }
    if (button)
        button->Trigger();
}

// A click on a button of the window as it closes or after a game was chosen does nothing, as the
// keys do then: a second Enter would load the game twice.
void WBMiniGamesFlow::Last() {
    if (showing)
        Step(-1, imageAnchorL, leftButton.Get());
}

void WBMiniGamesFlow::Next() {
    if (showing)
        Step(1, imageAnchorR, rightButton.Get());
}

void WBMiniGamesFlow::Enter() {
    if (!showing || maxIndex <= 0 || currentIndex < 0 || currentIndex >= maxIndex)
        return;
    showing = false;
    // With showing off, Hide can no longer restore the input. This flag leaves it to OnDestroy
    // when the hub goes.
    entered_ = true;
    VeskSFXUtil::PlaySFX(this, selectSfx);
    engine::Log::Info("Selected index: {}", currentIndex);
    if (FakeButton* button = enterButton.Get())
        button->Trigger();
    LoadingManager::LoadScene(miniGamesScenes[static_cast<size_t>(currentIndex)], false);
}

void WBMiniGamesFlow::Hide() {
    if (!showing)
        return;
    if (inputOffDelay_)
        inputOffDelay_->Cancel();
    // The game's input comes back at once, but the menus have to wait until the window has shrunk
    // away.
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    VeskSFXUtil::PlaySFX(this, openSfx);
    showing = false;
    GameUtil::Dispatch(this, GameEvent::HideBuildingUI);
    engine::ui::RectTransform* window = mainWindowsTF.Get();
    // With no window there is no tween whose end would switch the menus on, so it is done here.
    if (!window) {
        InGameUIManager::ListenToInput = true;
        return;
    }
    engine::Ref<engine::ui::RectTransform> target(window);
    TweenExt::setTweenId(TweenExt::TweenScale(window->transform(), engine::Vector3::zero(), 0.3f)
                             .SetEase(engine::Easing::InCubic)
                             .SetOnComplete([target] {
                                 if (engine::ui::RectTransform* rect = target.Get())
                                     rect->gameObject()->SetActive(false);
                                 InGameUIManager::ListenToInput = true;
                             }),
                         showTween);
    if (engine::ui::CanvasGroup* bg = blackBG.Get())
        TweenExt::setTweenId(TweenExt::TweenAlpha(bg, 0, 0.3f), alphaTween);
}
