#pragma once
// A row that is a button: a click or a submit invokes `OnClick`; a submit shows the pressed look
// and releases it after the fade time (0.2 s, unscaled). Used by the menus and by the confirm
// dialog's and pop-up lists' buttons.

#include "game/ui/settings/rows/SettingEntry.h"

#include "engine/async/Task.h"
#include "engine/input/InputMapping.h"

class SEButton : public SettingEntry {
public:
    static constexpr int RELEASE_TASK = 2;

    engine::input::Signal<> OnClick;

    void Awake() override;
    void OnEnable() override;
    void OnSubmit() override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

private:
    engine::Task<void> Release(engine::CancellationToken token);
};
