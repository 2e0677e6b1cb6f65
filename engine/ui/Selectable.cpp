/*
 * Keeps the list of enabled controls, works out a control's state from its flags, tints its
 * graphic for that state and finds where a move leads. The event handlers set or clear a flag and
 * re-evaluate; the evaluation ends in DoStateTransition, which sets the tint at once or starts a
 * fade that Update advances. OnMove gets its target from an explicit link or from a geometric
 * search of the shared list, and Navigate passes it to the event system. A control can be found by
 * the search only between its OnEnable and its OnDisable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// One list per engine, so that a test's engine never sees another's controls.
class SelectableRegistry final : public EngineModule {
public:
    SelectableRegistry() { all.reserve(256); }
    std::vector<Selectable*> all;
};

std::vector<Selectable*>& Registry() {
    return Engine::Current().GetModule<SelectableRegistry>().all;
}

Vector3 Point(const glm::mat4& m, float x, float y) {
    // The w of 1 makes the matrix's translation count; z is then dropped, so distances are
    // measured in the plane.
    glm::vec4 p = m * glm::vec4(x, y, 0, 1);
    return {p.x, p.y, 0};
}

// Where a ray from the rect's centre in the (local) direction leaves the rect.
Vector2 PointOnRectEdge(const Rect& rect, Vector2 dir) {
    // Scales the direction until its larger component is 1 in size, then stretches it by half the
    // rect's size on each axis, so the point lies on the border. For a 100 by 20 rect centred at 0
    // and the direction (0.6, 0.8), it becomes (0.75, 1) and gives (37.5, 10). A zero direction
    // gives the centre.
    float m = std::max(std::abs(dir.x), std::abs(dir.y));
    if (m > 0)
        dir = {dir.x / m, dir.y / m};
    Vector2 c = rect.center();
    return {c.x + dir.x * rect.width * 0.5f, c.y + dir.y * rect.height * 0.5f};
}

} // namespace

const std::vector<Selectable*>& Selectable::allSelectables() {
    return Registry();
}

void Selectable::Awake() {
    // A graphic that was set beforehand wins. If none is found either, the target stays null and
    // transitions do nothing.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& all = Registry();
    // Creation order is instance-id order.
    auto at = std::lower_bound(all.begin(), all.end(), this, [](Selectable* a, Selectable* b) {
        // The list must stay sorted by id for this binary search to work, so a control enabled
        // again returns to its old place, not to the end.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    // A control that is already listed is not added twice.
    if (at == all.end() || *at != this)
        all.insert(at, this);
    EventSystem* events = Engine::Current().FindModule<EventSystem>();
    // OnDisable cleared the flag and the selection may have changed since, so it is read afresh
    // before the state is evaluated.
    hasSelection_ = events && events->currentSelectedGameObject() == gameObject();
    // Recorded here so that the first Update does not take the starting value for a change and
    // begin a fade.
    lastInteractable_ = IsInteractable();
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
    // Looks the registry up without demanding it, so disabling does nothing to the list when the
    // engine has none.
    if (auto* registry = Engine::Current().FindModule<SelectableRegistry>())
        std::erase(registry->all, this);
    // Cleared so that a press or hover from before does not show when the control is enabled
    // again.
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    if (Graphic* graphic = targetGraphic.Get())
        graphic->tintColor = Color::white();
    // Zero means that no fade is running; without this, a fade cut off here would go on after the
    // next enable.
    fadeDuration_ = 0;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Interactable(*gameObject());
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the priority: disabled, pressed, selected, highlighted. A
    // selected control under the pointer therefore shows the selected colour, not the highlight.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (isPointerDown_)
        return SelectionState::Pressed;
    if (hasSelection_)
        return SelectionState::Selected;
    if (isPointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::ColorFor(SelectionState state) const {
    switch (state) {
    case SelectionState::Highlighted:
        return colors.highlightedColor;
    case SelectionState::Pressed:
        return colors.pressedColor;
    case SelectionState::Selected:
        return colors.selectedColor;
    case SelectionState::Disabled:
        return colors.disabledColor;
    case SelectionState::Normal:
        break;
    }
    return colors.normalColor;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint)
        return;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic)
        return;
    Color target = ColorFor(state) * colors.colorMultiplier;
    // A duration of zero or less is handled here too, so Update never divides by it.
    if (instant || colors.fadeDuration <= 0) {
        graphic->tintColor = target;
        fadeDuration_ = 0;
        return;
    }
    // Starts from the tint now on show, not the last target, so a fade interrupted halfway turns
    // without a jump.
    fadeFrom_ = graphic->tintColor;
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fadeDuration_ = colors.fadeDuration;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
    // The flags still change while the control is off; OnEnable evaluates them when it comes back.
    if (!isActiveAndEnabled())
        return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::Update() {
    // A canvas group switched above the control changes its state without telling it.
    bool interactableNow = IsInteractable();
    // Acts on a change only; evaluating every frame would restart the fade each time and it would
    // never finish.
    if (interactableNow != lastInteractable_) {
        lastInteractable_ = interactableNow;
        EvaluateAndTransitionToSelectionState();
    }
    if (fadeDuration_ <= 0)
        return;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) {
        fadeDuration_ = 0;
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a duration of 0.1 and 0.048 seconds elapsed, t is 0.48. The cap makes the last step
    // land exactly on the target colour.
    float t = std::min(1.0f, fadeElapsed_ / fadeDuration_);
    graphic->tintColor = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f)
        fadeDuration_ = 0;
}

// Scores the other enabled controls on the same canvas by where their centres lie from this rect's
// edge. The z of the direction is ignored, and a direction with no length in the plane finds
// nothing.
Selectable* Selectable::FindSelectable(Vector3 direction) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length <= 0)
        return nullptr;
    Vector2 dir{direction.x / length, direction.y / length};
    RectTransform* own = rectTransform();
    if (!own)
        return nullptr;
    Canvas* canvas = own->canvas();
    glm::mat4 m = own->localToWorld();
    // The direction in the rect's own space, for the edge point the search starts from.
    glm::mat4 inverse = glm::inverse(m);
    // The w of 0 leaves out the translation, as this is a direction and not a point.
    glm::vec4 localDir = inverse * glm::vec4(dir.x, dir.y, 0, 0);
    Vector2 edge = PointOnRectEdge(own->rect(), {localDir.x, localDir.y});
    Vector3 from = Point(m, edge.x, edge.y);
    // Only what lies within 45 degrees either side of the direction.
    const float cone = std::cos(3.14159265f / 4.0f);

    float bestScore = -std::numeric_limits<float>::infinity();
    float bestWrap = -std::numeric_limits<float>::infinity();
    Selectable* best = nullptr;
    Selectable* wrap = nullptr;
    for (Selectable* other : Registry()) {
        if (other == this || !other->IsInteractable() || other->navigation.mode == Navigation::Mode::None)
            continue;
        RectTransform* rt = other->rectTransform();
        if (!rt || rt->canvas() != canvas)
            continue;
        Vector2 c = rt->rect().center();
        Vector3 centre = Point(rt->localToWorld(), c.x, c.y);
        float vx = centre.x - from.x, vy = centre.y - from.y;
        float distance2 = vx * vx + vy * vy;
        // A centre right on the starting point has no direction, and its score would divide by
        // zero.
        if (distance2 <= 0)
            continue;
        float dot = dir.x * vx + dir.y * vy;
        float distance = std::sqrt(distance2);
        // The dot product is the distance times the cosine of the angle, so this tests the 45
        // degrees without computing an angle.
        if (dot > 0 && dot >= cone * distance) {
            // Equals the cosine divided by the distance, so being near and being straight ahead
            // both count. A control 100 ahead scores 0.01; one 60 ahead and 50 to the side scores
            // 60 / 6100, about 0.0098, and loses although it is nearer.
            float score = dot / distance2;
            // On a tie the first in the list stays, which is the one with the lower instance id.
            if (score > bestScore) {
                bestScore = score;
                best = other;
            }
        } else if (navigation.wrapAround && -dot >= cone * distance) {
            // The farthest the other way and the least to the side, for a move that wraps.
            float score = -dot - std::abs(dir.x * vy - dir.y * vx);
            // One 300 behind and 40 to the side scores 260 and beats one 250 straight behind.
            if (score > bestWrap) {
                bestWrap = score;
                wrap = other;
            }
        }
    }
    return best ? best : wrap;
}

namespace {

// Explicit links skip the search and its filters, so the target's state is checked here. An
// unusable target gives null; no other control is tried in its place.
Selectable* Usable(const Ref<Selectable>& link) {
    Selectable* target = link.Get();
    if (!target || !target->isActiveAndEnabled() || !target->IsInteractable())
        return nullptr;
    return target;
}

} // namespace

// Up is positive y. The other three directions follow the same pattern, and mode None leads
// nowhere.
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Explicit)
        return Usable(navigation.selectOnUp);
    if (navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({0, 1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Explicit)
        return Usable(navigation.selectOnDown);
    if (navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({0, -1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() {
    if (navigation.mode == Navigation::Mode::Explicit)
        return Usable(navigation.selectOnLeft);
    if (navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({-1, 0, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Explicit)
        return Usable(navigation.selectOnRight);
    if (navigation.mode == Navigation::Mode::Automatic)
        return FindSelectable({1, 0, 0});
    return nullptr;
}

void Selectable::Select() {
    if (EventSystem* events = Engine::Current().FindModule<EventSystem>())
        events->SetSelectedGameObject(gameObject());
}

void Selectable::Navigate(AxisEventData& data, Selectable* target) {
    // With no target the selection stays where it is.
    if (target && target->isActiveAndEnabled())
        EventSystem::Get().SetSelectedGameObject(target->gameObject(), data);
}

void Selectable::OnMove(AxisEventData& data) {
    switch (data.moveDir) {
    case MoveDirection::Up:
        // These calls are virtual, so a subclass can change where a move leads by overriding one
        // direction.
        Navigate(data, FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(data, FindSelectableOnDown());
        break;
    case MoveDirection::Left:
        Navigate(data, FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(data, FindSelectableOnRight());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::OnSelect(BaseEventData& /*data*/) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& /*data*/) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    // With navigation off, a control can be pressed without taking the selection.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None)
        EventSystem::Get().SetSelectedGameObject(gameObject(), data);
    // Set even when the control is not interactable; the state still reads Disabled, as that test
    // comes first.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

} // namespace engine::ui
