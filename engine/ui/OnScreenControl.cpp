/*
 * Turns touches into button and axis values on the mapping layer's custom controller. Enabled
 * controls register with one shared back-end, whose BeforePoll matches the frame's touches to
 * controls and calls Drive with the finger's position, or with null once at release. The link
 * between finger and control is finger_, where -1 means none. Each Drive reaches the controller
 * through custom(), which gives null when no mapping is joined, so the controls then update only
 * themselves.
 */
#include "engine/ui/OnScreenControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

// The one back-end of every enabled control; it joins the mapping layer with the first control and
// leaves it with the last.
class OnScreenControls final : public input::InputBackend {
public:
    static OnScreenControls& Get() {
        static OnScreenControls controls;
        return controls;
    }

    // A second call for the same control changes nothing. The mapping is joined only when the list
    // goes from empty to one entry.
    void Add(OnScreenControl* control) {
        if (std::find(controls_.begin(), controls_.end(), control) != controls_.end())
            return;
        controls_.push_back(control);
        if (controls_.size() == 1) {
            // The pointer's own poll must run first in the slot, so that this one reads the frame's fingers.
            (void)Input::mousePosition();
            // Without a current engine mapping_ stays null and the controls write to no
            // controller.
            if (Engine::TryCurrent()) {
                mapping_ = &input::InputMapping::Get();
                mapping_->AddBackend(this);
            }
        }
    }

    void Remove(OnScreenControl* control) {
        std::erase(controls_, control);
        if (controls_.empty() && mapping_) {
            // The engine that held the mapping may be gone already (a scene torn down at shut-down).
            if (input::InputMapping::TryGet() == mapping_)
                mapping_->RemoveBackend(this);
            mapping_ = nullptr;
        }
    }

    // Each control first looks up the finger it holds, then releases it, takes a new one or stays
    // idle. Controls are served in the order they were enabled, so where two overlap the earlier
    // one gets the finger.
    void BeforePoll() override {
        const int count = Input::touchCount();
        touches_.clear();
        for (int i = 0; i < count; ++i)
            touches_.push_back(Input::GetTouch(i));
        // A copy: a control's drive may switch another off.
        const std::vector<OnScreenControl*> controls = controls_;
        for (OnScreenControl* control : controls) {
            // Compares pointers only, so a control removed earlier in this loop is skipped without
            // being touched.
            if (std::find(controls_.begin(), controls_.end(), control) == controls_.end())
                continue;
            const Touch* own = nullptr;
            if (control->finger_ >= 0) {
                for (const Touch& touch : touches_)
                    if (touch.fingerId == control->finger_ && touch.phase != TouchPhase::Ended &&
                        touch.phase != TouchPhase::Canceled)
                        own = &touch;
            }
            // Release happens when the finger lifted, vanished from the list or the control
            // stopped accepting. The `continue` keeps the control from taking another finger in
            // the same poll.
            if (control->finger_ >= 0 && (!own || !control->Accepts())) {
                control->finger_ = -1;
                control->Drive(nullptr);
                continue;
            }
            if (control->finger_ < 0 && control->Accepts()) {
                for (const Touch& touch : touches_) {
                    // Only a touch that begins on the control can take it; a finger sliding in
                    // from outside does not. A finger already held by another control is passed
                    // over too.
                    if (touch.phase != TouchPhase::Began || Taken(touch.fingerId))
                        continue;
                    RectTransform* rect = control->rect();
                    if (rect && rect->ContainsScreenPoint(touch.position)) {
                        control->finger_ = touch.fingerId;
                        own = &touch;
                        break;
                    }
                }
            }
            // A held control is driven at every poll, the one of its press included, while an idle
            // one is not called and so writes nothing over other values.
            if (own)
                control->Drive(&own->position);
        }
    }

    // The stored pointer is followed only while it is still the current mapping, since the engine
    // that owned it may have gone.
    input::Controller* custom() {
        return mapping_ && input::InputMapping::TryGet() == mapping_ ? &mapping_->custom() : nullptr;
    }

private:
    bool Taken(int finger) const {
        return std::any_of(controls_.begin(), controls_.end(),
                           [finger](const OnScreenControl* c) { return c->finger_ == finger; });
    }

    std::vector<OnScreenControl*> controls_;
    std::vector<Touch> touches_;
    input::InputMapping* mapping_ = nullptr;
};

void OnScreenControl::OnEnable() {
    OnScreenControls::Get().Add(this);
}

// The release must come before Remove: taking out the last control clears mapping_, and Drive
// could then no longer let go of the button or centre the axes. finger_ is reset first, so held()
// is already false inside Drive.
void OnScreenControl::OnDisable() {
    if (finger_ >= 0) {
        finger_ = -1;
        Drive(nullptr);
    }
    OnScreenControls::Get().Remove(this);
}

// Checked at every poll and not just at the press, so a control blocked while held lets go.
bool OnScreenControl::Accepts() const {
    if (!interactable || removed() || !isActiveAndEnabled())
        return false;
    const GameObject& object = *gameObject();
    return CanvasGroup::Interactable(object) && CanvasGroup::BlocksRaycasts(object);
}

RectTransform* OnScreenControl::rect() const {
    return gameObject()->GetComponent<RectTransform>();
}

void OnScreenButton::Drive(const Vector2* fingerPosition) {
    if (input::Controller* custom = OnScreenControls::Get().custom())
        custom->SetButton(buttonIndex, fingerPosition != nullptr);
}

// A null position leaves the value at zero, and the code below then centres the knob and writes
// zero to both axes.
void OnScreenStick::Drive(const Vector2* fingerPosition) {
    value_ = {};
    if (fingerPosition) {
        if (RectTransform* own = rect()) {
            Vector2 corners[4];
            own->GetWorldCorners(corners);
            // The midpoint of two opposite corners is the centre wherever the pivot lies.
            const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
            // A range of zero or less would break the division, so 1 stands in for it.
            const float range = movementRange > 0 ? movementRange : 1.0f;
            Vector2 v{(fingerPosition->x - centre.x) / range, (fingerPosition->y - centre.y) / range};
            const float length = std::sqrt(v.x * v.x + v.y * v.y);
            // Limits the deflection to a circle while keeping its direction. With range 90, a
            // finger 45 pixels to the right gives 0.5; one at (90, 90) gives (1, 1), cut to about
            // (0.71, 0.71).
            if (length > 1)
                v = {v.x / length, v.y / length};
            value_ = v;
        }
    }
    // Uses the limited value, so the knob stops at the range even when the finger goes further.
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = {value_.x * movementRange, value_.y * movementRange};
    if (input::Controller* custom = OnScreenControls::Get().custom()) {
        custom->SetAxis(horizontalAxis, value_.x);
        custom->SetAxis(verticalAxis, value_.y);
    }
}

} // namespace engine::ui
