#pragma once
// Plays one dialog entry set at a time: types its text lines into the dialog box with a tick and a
// bouncing speaker icon, turns its other entries into emoji, camera looks, story events and pauses,
// advances on the continue input or after a line's delay, loops hints, and reports the end, on
// which the dialog manager gives input back.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "tween/TweenID.h"

#include <string>

namespace engine::ui {
class RectTransform;
}
class DialogBox;
class ZuriInputManager;

class DialogsGui : public engine::EventListener {
public:
    static constexpr const char* FullName = "DialogsGui";
    // Screen margin of the source's position check, in units of the root rectangle.
    static constexpr float IN_SCREEN_TH = 5.0f;
    static constexpr float MIN_TIME_PER_CHAR = 0.05f;
    // An emoji without its own delay waits this long unless it ends the set.
    static constexpr float kEmojiWait = 0.8f;
    static constexpr float kCameraLookWait = 1.0f;

    engine::Ref<DialogBox> dialogBox;
    engine::Ref<engine::ui::RectTransform> rootNode;
    std::string tickSFX = "Play_sfx_dialog_tick";
    DialogEntrySet entrySet;
    int currentEntryIndex = 0;
    // The box is shown.
    bool isShowing = false;
    engine::Ref<ZuriInputManager> input;
    TweenID autoDelayTween;
    TweenID sfxTickTween;

    void Start() override;
    void Update() override;

    void OnShowDialog(DialogEntrySet* set);
    void OnShowDialogEnd();
    void OnContinueDialog();
    void OnHideDialog(bool shouldRecoverInput);
    void OnPlayerEnterCameraBounds();
    void OnActiveControllerChanged(int controller);

    void ShowEntry(const DialogSingleEntry& entry);
    void TryShowNext();
    void Hide(bool shouldRecoverInput);

    // A set is running (from its start until it is hidden).
    bool running() const { return running_; }
    // Whether the set's source lies on screen, widened by the margin.
    bool IsShowPosValid(const DialogEntrySet& set) const;
    // Where the box goes near `target` so that it stays inside the root rectangle.
    engine::Vector2 CalibratePos(engine::Vector2 target) const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void ShowText(const DialogSingleEntry& entry);
    void ShowOther(const DialogSingleEntry& entry);
    void PlayTick();
    bool running_ = false;
};
