#pragma once
// The menus' question box. `Enter(style)` shows the style's title and buttons (one button when the
// style has no cancel text) and, a frame later, selects yes; each answer is broadcast
// (ZuriConfirmDialogYes, No, Cancel) with the style's key and leaves the dialog up: its owner, who
// hears every answer, tells its own question apart and calls `Exit`.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

class ZuriConfirmDialog : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> yesText;
    engine::Ref<engine::ui::Text> noText;
    engine::Ref<engine::ui::Text> yesSingleText;
    engine::Ref<engine::GameObject> yesGO;
    engine::Ref<engine::GameObject> noGO;
    engine::Ref<engine::GameObject> yesSingleGO;
    std::string key;

    // Returns at once; the rows and the selection follow a frame later.
    void Enter(const LdDialogStyle& dialogStyle);
    void Exit();
    void OnYes();
    void OnNo();
    void OnCancel();

private:
    engine::Task<void> EnterRoutine(bool single);
};
