#pragma once
// On-screen controls of the touch controller: a finger that lands on one drives an element of the
// mapping layer's custom controller ("Button N", "Axis N"), so a touch reaches the actions exactly
// like a key or a pad press. The fingers are read at the input poll, before the actions are
// evaluated, so a touch acts in the frame it is seen. A control that is inactive, disabled, not
// interactable or under a group that blocks no hits takes no new finger and lets go of its own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class RectTransform;

class OnScreenControl : public Behaviour {
public:
    bool interactable = true;

    // Whether a finger holds the control now.
    bool held() const { return finger_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class OnScreenControls;
    // The frame's finger on the control (at its press, while held), or none when it lifted.
    virtual void Drive(const Vector2* fingerPosition) = 0;
    bool Accepts() const;
    RectTransform* rect() const;

private:
    int finger_ = -1;
};

class OnScreenButton final : public OnScreenControl {
public:
    // The custom controller's button this control holds down.
    int buttonIndex = 0;

protected:
    void Drive(const Vector2* fingerPosition) override;
};

class OnScreenStick final : public OnScreenControl {
public:
    int horizontalAxis = 0;
    int verticalAxis = 1;
    // Screen pixels from the control's centre to a full deflection.
    float movementRange = 90.0f;
    // Moved with the finger within the range, back to the centre at release (optional).
    Ref<RectTransform> handle;

    Vector2 value() const { return value_; }

protected:
    void Drive(const Vector2* fingerPosition) override;

private:
    Vector2 value_;
};

} // namespace engine::ui
