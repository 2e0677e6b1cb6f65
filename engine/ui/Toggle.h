#pragma once
// An on/off control: a click, or a submit while selected, flips `isOn` and raises `onValueChanged`;
// the check graphic shows exactly while it is on.

#include "engine/input/InputMapping.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    input::Signal<bool> onValueChanged;
    // Shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises `onValueChanged` when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

private:
    void Set(bool value, bool notify);
    void Flip();
    bool isOn_ = true;
};

} // namespace engine::ui
