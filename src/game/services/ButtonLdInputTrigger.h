#pragma once
// An editor on-screen button: the editor's cursor actions, while the pointer is over it, become
// press and release notifications; a release away from it waits until the pointer is back.

#include "engine/core/Component.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/EventHandlers.h"

class LdInputManager;

class ButtonLdInputTrigger : public engine::Behaviour,
                             public engine::ui::PointerEnterHandler,
                             public engine::ui::PointerExitHandler {
public:
    LdInputManager* input = nullptr;
    engine::input::Signal<> shortPressUp;
    engine::input::Signal<> singlePressUp;
    engine::input::Signal<> subCursorPressUp;
    engine::input::Signal<> buttonDown;
    engine::input::Signal<> buttonUp;
    bool inArea = false;
    bool isPress = false;

    void Awake() override;
    void Update() override;
    void OnPointerEnter(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData& data) override;

private:
    void PressCheck();
    void ReleaseCheck();
};
