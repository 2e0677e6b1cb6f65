/*
 * Plays a dialog set entry by entry, driven by events, tweens and player input. OnShowDialog takes
 * the set and shows its first entry; text is typed in the box, while other entries hide the box,
 * may send an event and wait, and TryShowNext moves on. `running_` tells that a set is in progress
 * and `isShowing` that the box is up for a text line. autoDelayTween holds the pending advance and
 * sfxTickTween the typing ticks; starting or hiding a set has to cancel both.
 */
#include "game/flow/dialog/DialogsGui.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/ButtonPromptManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogBox.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <cmath>

const engine::ListenerTable& DialogsGui::Listeners() const {
    // Static, so it is built once and shared by all instances.
    static const engine::ListenerTable table{
        engine::On<&DialogsGui::OnShowDialog>("OnShowDialog", {GameEvent::ShowDialog}),
        engine::On<&DialogsGui::OnShowDialogEnd>("OnShowDialogEnd", {GameEvent::ShowDialogEnd}),
        engine::On<&DialogsGui::OnContinueDialog>("OnContinueDialog", {GameEvent::ContinueDialog}),
        engine::On<&DialogsGui::OnHideDialog>("OnHideDialog", {GameEvent::HideDialog}),
        engine::On<&DialogsGui::OnPlayerEnterCameraBounds>("OnPlayerEnterCameraBounds",
                                                           {GameEvent::PlayerEnterCameraBounds}),
        engine::On<&DialogsGui::OnActiveControllerChanged>("OnActiveControllerChanged",
                                                           {GameEvent::ActiveControllerChanged}),
    };
    return table;
}

void DialogsGui::Start() {
    input = ZuriInputManager::GetInstance();
}

void DialogsGui::Update() {
    // A set that takes no input moves on only through its delays or a ContinueDialog event.
    if (!running_ || !entrySet.inputControlContinue)
        return;
    const ZuriInputManager* characters = input.Get();
    // The pointer's press: a click, or on a phone a tap, where the dialog hides the touch buttons.
    if ((characters && characters->IsInteractButtonDown()) || engine::Input::primaryPointer().down)
        OnContinueDialog();
}

void DialogsGui::OnShowDialog(DialogEntrySet* set) {
    if (!set)
        return;
    // A pending advance belongs to the set being replaced; left running it would skip the new set's
    // first line.
    autoDelayTween.Cancel();
    // Nor does the replaced line go on typing or ticking under a new set that starts with a pause.
    sfxTickTween.Cancel();
    if (DialogBox* box = dialogBox.Get())
        box->CancelTweenText();
    // The set is copied, so the caller's need not outlive the call. Index and flag are set before
    // the first entry is shown, because ShowOther reads the index. An empty set stops with
    // `running_` false, and later continues are ignored.
    entrySet = *set;
    currentEntryIndex = 0;
    running_ = !entrySet.entries.empty();
    if (!running_)
        return;
    ShowEntry(entrySet.entries.front());
}

void DialogsGui::ShowEntry(const DialogSingleEntry& entry) {
    if (entry.entryType == DialogSingleEntryType::Text)
        ShowText(entry);
    else
        ShowOther(entry);
}

void DialogsGui::ShowText(const DialogSingleEntry& entry) {
    DialogBox* box = dialogBox.Get();
    if (!box)
        return;
    // Text lines in a row keep the box open; only the first one, or one that follows another kind
    // of entry, opens it.
    if (!isShowing) {
        isShowing = true;
        box->gameObject()->SetActive(true);
        box->ShowCanvas();
    }
    box->SetLabel(ButtonPromptManager::GetFormatString(entry.showText, false), entry.color);
    box->HideContinueButton();
    // Read after SetLabel, because the count is that of the formatted label and not of the raw
    // text with its markup.
    const int count = box->GetCharacterCount();
    // The set stays as it was given; a line of markup only has nothing to type: it counts as typed at
    // once, without a tick.
    const float duration = DialogSingleEntry(entry).CalculateDuration(count);
    sfxTickTween.Cancel();
    if (entry.showSpeaker && count > 0 && duration > 0) {
        // 40 characters in 1 second would tick every 0.025 seconds. Were the minimum 0.1, there
        // would be 10 ticks spread over the same second. The tests above keep both divisions away
        // from zero.
        const float interval = std::max(duration / float(count), MIN_TIME_PER_CHAR);
        const int ticks = int(std::ceil(duration / interval));
        engine::Tween& tick = TweenExt::Every(this, interval, [this] { PlayTick(); });
        tick.SetRepeat(ticks).SetDelay(0.6f * interval);
        TweenExt::setTweenId(tick, sfxTickTween);
    }
    box->TweenText(duration);
    box->SetSpeakerIcon(entry.showSpeaker);
    box->ShouldShowContinue = entrySet.inputControlContinue;
}

void DialogsGui::PlayTick() {
    VeskSFXUtil::PlaySFX(this, tickSFX);
    if (DialogBox* box = dialogBox.Get())
        box->PlayToastIconStretch();
}

void DialogsGui::ShowOther(const DialogSingleEntry& entry) {
    // Clearing the flag makes the next text entry open the box again.
    if (isShowing) {
        if (DialogBox* box = dialogBox.Get())
            box->HideCanvas();
        isShowing = false;
    }
    float wait = entry.delay;
    // The index still names the entry before this one.
    const bool endsSet = currentEntryIndex + 1 >= int(entrySet.entries.size()) - 1;
    switch (entry.entryType) {
    case DialogSingleEntryType::KittyEmoji:
        GameUtil::Dispatch(this, GameEvent::KittyEmoji, int(entry.emojiIndex));
        // Without a delay of its own, an emoji holds the script for kEmojiWait, or for no time
        // when it ends the set. A written delay of 0 is kept.
        if (entry.delay < 0)
            wait = endsSet ? 0.0f : kEmojiWait;
        break;
    case DialogSingleEntryType::ZizeriEmoji:
        GameUtil::Dispatch(this, GameEvent::SwapDroidEmoji, int(entry.emojiIndex));
        if (entry.delay < 0)
            wait = endsSet ? 0.0f : kEmojiWait;
        break;
    case DialogSingleEntryType::CameraLook:
        GameUtil::Dispatch(this, GameEvent::LookCameraOffset,
                           engine::Vector3(entry.cameraLookOffset.x, entry.cameraLookOffset.y, 0));
        // Here a delay of 0 also falls back to kCameraLookWait, unlike the emoji, where only a
        // negative one does.
        wait = entry.delay > 0 ? entry.delay : kCameraLookWait;
        break;
    case DialogSingleEntryType::TriggerEvent:
        GameUtil::Dispatch(this, GameEvent::DialogTriggerEvent, entry.triggerEvent);
        TextNotification::ShowDeveloper("Dialog trigger event: " + entry.triggerEvent);
        break;
    default:
        break;
    }
    if (entry.delay > 0)
        TextNotification::ShowDeveloper(fmt::format("Delay: {}", entry.delay));
    // Kept in autoDelayTween so that a continue, a hide or a new set can cancel the advance.
    TweenExt::setTweenId(TweenExt::After(this, wait, [this] { TryShowNext(); }), autoDelayTween);
}

void DialogsGui::OnShowDialogEnd() {
    // A line hidden while it was typed has nothing left to wait for.
    if (!running_ || !isShowing || currentEntryIndex >= int(entrySet.entries.size()))
        return;
    const DialogSingleEntry& entry = entrySet.entries[size_t(currentEntryIndex)];
    // A line with "<delay=2>" moves on 2 seconds after its typing has ended. Without a positive
    // delay it stays until something continues or hides it.
    if (entry.delay > 0)
        TweenExt::setTweenId(TweenExt::After(this, entry.delay, [this] { TryShowNext(); }), autoDelayTween);
}

void DialogsGui::OnContinueDialog() {
    if (!running_)
        return;
    // The timed advance must go first; left pending, it would fire on the following line and cut
    // it short.
    autoDelayTween.Cancel();
    DialogBox* box = dialogBox.Get();
    if (!isShowing || !box || !box->IsShowing()) {
        TryShowNext();
        return;
    }
    // While the box reports that it is showing, a continue completes the current line and stays on
    // it; the next one moves on.
    box->SkipTweenText();
    sfxTickTween.Cancel();
    VeskSFXUtil::PlaySFX(this, tickSFX);
}

void DialogsGui::TryShowNext() {
    if (!running_)
        return;
    const int count = int(entrySet.entries.size());
    const int next = currentEntryIndex + 1;
    if (next >= count) {
        if (!entrySet.shouldLoop) {
            Hide(true);
            return;
        }
        // A looping set with a single entry is not shown again: the line simply stays.
        if (currentEntryIndex == 0)
            return;
        ShowEntry(entrySet.entries.front());
        currentEntryIndex = 0;
        return;
    }
    // The index moves only after the entry is shown, since ShowOther works out the end of the set
    // from the previous index. For the third of three entries it sees 1 + 1 >= 2.
    ShowEntry(entrySet.entries[size_t(next)]);
    currentEntryIndex = next;
}

void DialogsGui::Hide(bool shouldRecoverInput) {
    autoDelayTween.Cancel();
    // A line hidden mid-typing must not finish, advance and show its box again.
    sfxTickTween.Cancel();
    if (DialogBox* box = dialogBox.Get()) {
        box->CancelTweenText();
        box->HideContinueButton();
        box->HideCanvas();
    }
    isShowing = false;
    running_ = false;
    // Sent last, so that a listener that answers by starting another dialog does not have its new
    // state cleared by the lines above.
    GameUtil::Dispatch(this, GameEvent::HideDialogEnd, shouldRecoverInput);
}

void DialogsGui::OnHideDialog(bool shouldRecoverInput) {
    Hide(shouldRecoverInput);
}

void DialogsGui::OnPlayerEnterCameraBounds() {
    // Only hints give way here. Sending the event instead of calling Hide lets other listeners of
    // HideDialog learn of it too.
    if (running_ && entrySet.type == DialogType::Hint)
        GameUtil::Dispatch(this, GameEvent::HideDialog);
}

void DialogsGui::OnActiveControllerChanged(int) {
    if (!running_ || !isShowing || currentEntryIndex >= int(entrySet.entries.size()))
        return;
    DialogBox* box = dialogBox.Get();
    if (!box)
        return;
    const DialogSingleEntry& entry = entrySet.entries[size_t(currentEntryIndex)];
    // The line is formatted again from its raw text so that its button prompts fit the new
    // controller; the entry and its place in the set stay as they are.
    box->SetCurrentLabel(ButtonPromptManager::GetFormatString(entry.showText, false), entry.color);
    box->UpdateContinueLabel();
}

bool DialogsGui::IsShowPosValid(const DialogEntrySet& set) const {
    const engine::ui::RectTransform* root = rootNode.Get();
    if (!root)
        return false;
    const engine::Rect bounds = root->rect();
    const engine::Vector3 point = GameUtil::WorldToScreenPoint(set.sourcePosition, false);
    // The point may lie up to IN_SCREEN_TH outside any edge and still count as on screen.
    return point.x >= -IN_SCREEN_TH && point.x <= bounds.width + IN_SCREEN_TH && point.y >= -IN_SCREEN_TH &&
           point.y <= bounds.height + IN_SCREEN_TH;
}

engine::Vector2 DialogsGui::CalibratePos(engine::Vector2 target) const {
    const engine::ui::RectTransform* root = rootNode.Get();
    const DialogBox* box = dialogBox.Get();
    const engine::ui::RectTransform* main = box ? box->mainTF.Get() : nullptr;
    if (!root || !main)
        return target;
    const engine::Rect bounds = root->rect();
    const engine::Rect size = main->rect();
    // Shifts one axis just far enough to fit: at 900 with extent 300 and limit 1000, the overhang
    // of 200 moves it to 700. A negative position becomes 0.
    auto fit = [](float at, float extent, float limit) {
        if (at < 0)
            return 0.0f;
        if (at + extent > limit)
            return at - (at + extent - limit);
        return at;
    };
    return {fit(target.x, size.width, bounds.width), fit(target.y, size.height, bounds.height)};
}
