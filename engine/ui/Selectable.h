#pragma once
// Base of every control a player can move to: whether it is interactable (ANDed with the canvas
// groups above it), how a move leaves it (automatic, explicit links or none), its selection state and
// the colour its target graphic fades to for that state. Moves, selection and presses come from the
// event system.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine::ui {

class Graphic;
class RectTransform;
class Selectable;

struct Navigation {
    enum class Mode { None, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    // Automatic: a move that finds nothing goes to the farthest control the other way.
    bool wrapAround = false;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    // Seconds of unscaled time.
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Navigation navigation;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the colour transition tints; a graphic on the same object when unset at Awake.
    Ref<Graphic> targetGraphic;

    // Every enabled selectable, in creation order.
    static const std::vector<Selectable*>& allSelectables();

    // The flag and every enabled canvas group above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    RectTransform* rectTransform() const;

    // The control a move in the direction leads to, or null.
    Selectable* FindSelectable(Vector3 direction);
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    // Makes this the event system's selected object.
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;

    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }

protected:
    // Runs the colour transition to the state (at once or over `fadeDuration`).
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The transition for the current state.
    void EvaluateAndTransitionToSelectionState(bool instant = false);
    void Navigate(AxisEventData& data, Selectable* target);

private:
    Color ColorFor(SelectionState state) const;

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    bool lastInteractable_ = true;
    // The running fade of the target's tint.
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};

} // namespace engine::ui
