#pragma once
// A horizontal slider (left to right): a value in [minValue, maxValue], whole numbers if asked; the
// fill rect grows to the value and the handle sits at it. A press or drag sets the value from the
// pointer's x in the fill area; left and right moves step by a tenth of the range (1 with whole
// numbers). Setting the value it already has raises nothing.

#include "engine/input/InputMapping.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public DragHandler, public BeginDragHandler {
public:
    enum class Direction { LeftToRight };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    input::Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;
    // A left or right move steps the value unless an explicit link leads away.
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;

protected:
    // The value for the pointer, from its x across the fill area.
    void UpdateDrag(const PointerEventData& data);
    void Set(float value, bool notify);

private:
    float ClampValue(float value) const;
    void UpdateVisuals();
    float stepSize() const { return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f; }

    float value_ = 0;
};

} // namespace engine::ui
