/*
 * Turns the raw element values of controllers into per-action states through a player's controller
 * maps. Evaluate gathers the strongest input for each action into scratch arrays, then derives
 * edges, press timings and axis values from them and from the state left by the previous call. The
 * button and axis queries read those stored states, so their answers stay the same until the next
 * Evaluate. States, scratch arrays and the name index share the catalogue's action positions.
 */
#include "engine/input/InputPlayer.h"

#include "engine/core/Log.h"
#include "engine/input/Controller.h"

#include <algorithm>
#include <cmath>

namespace engine::input {

namespace {

// An axis element holds a button action only beyond half deflection, in either direction: 0.6 and
// -0.6 hold it, 0.5 does not. Axis actions ignore this limit and are held by any non-zero value.
constexpr float kButtonThreshold = 0.5f;

// The element's value as the binding reads it, -1..1.
float ReadAxisElement(const Controller& controller, const ElementMap& map) {
    float v = controller.GetAxis(map.elementIdentifierId);
    switch (map.axisRange) {
    case AxisRange::Full:
        break;
    case AxisRange::Positive:
        v = std::max(v, 0.0f);
        break;
    case AxisRange::Negative:
        v = std::max(-v, 0.0f);
        break;
    }
    // A half range is a positive magnitude by now, -0.8 on the Negative half having become 0.8. A
    // Negative contribution makes it -0.8 again, and an inverted map flips that back to 0.8. A
    // full range already carries its sign, so its contribution is ignored.
    if (map.axisRange != AxisRange::Full && map.axisContribution == Pole::Negative)
        v = -v;
    return map.invert ? -v : v;
}

// Every modifier slot other than kNoKey must be held. A map without modifiers passes even when
// there is no keyboard, while one with a modifier then fails.
bool ModifiersHeld(const ElementMap& map, const Controller* keyboard) {
    for (int key : map.modifierKeys)
        if (key != kNoKey && !(keyboard && keyboard->GetButton(key)))
            return false;
    return true;
}

} // namespace

// The catalogue is kept by pointer, so it must outlive the player, and its action list must not
// change, as the arrays are sized here. The scratch arrays can use states_.size() because states_
// is declared before them.
InputPlayer::InputPlayer(int id, const ActionCatalog& catalog)
    : id_(id), catalog_(&catalog), categoryEnabled_(catalog.categories().size(), true),
      states_(catalog.actions().size()), scratchHeld_(states_.size()), scratchAxis_(states_.size()),
      scratchDigital_(states_.size()) {
    for (size_t i = 0; i < catalog.actions().size(); ++i)
        index_.emplace(catalog.actions()[i].name, int(i));
    // Evaluate falls back to the front behaviour without checking for an empty list, so at least
    // this one has to stay.
    behaviors_.push_back(InputBehavior::FromTimings(catalog.timings()));
}

InputBehavior* InputPlayer::GetInputBehavior(int id) {
    for (InputBehavior& b : behaviors_)
        if (b.id == id)
            return &b;
    return nullptr;
}

// index_ compares with std::less<>, so the view is looked up without building a string. warned_ is
// mutable because this const lookup remembers which unknown names it has logged.
int InputPlayer::ActionIndex(std::string_view action) const {
    auto it = index_.find(action);
    if (it != index_.end())
        return it->second;
    if (std::find(warned_.begin(), warned_.end(), action) == warned_.end()) {
        warned_.emplace_back(action);
        Log::Warning("Input: no action is named \"{}\"", action);
    }
    return -1;
}

const InputPlayer::ActionState* InputPlayer::StateOf(std::string_view action) const {
    const int index = ActionIndex(action);
    return index < 0 ? nullptr : &states_[size_t(index)];
}

const InputPlayer::ActionState* InputPlayer::StateAt(int actionIndex) const {
    return actionIndex >= 0 && size_t(actionIndex) < states_.size() ? &states_[size_t(actionIndex)] : nullptr;
}

bool InputPlayer::GetButtonAt(int actionIndex) const {
    const ActionState* s = StateAt(actionIndex);
    return s && s->held;
}

bool InputPlayer::GetButtonDownAt(int actionIndex) const {
    const ActionState* s = StateAt(actionIndex);
    return s && s->down;
}

bool InputPlayer::GetButtonUpAt(int actionIndex) const {
    const ActionState* s = StateAt(actionIndex);
    return s && s->up;
}

// Expands to a whole function body that uses the caller's parameter named action. For an unknown
// name the empty braces build the field type's zero value, false or 0.
#define ZURI_READ(field)                                                                                     \
    const ActionState* s = StateOf(action);                                                                  \
    return s ? s->field : decltype(s->field) {}

bool InputPlayer::GetButton(std::string_view action) const {
    ZURI_READ(held);
}
bool InputPlayer::GetButtonDown(std::string_view action) const {
    ZURI_READ(down);
}
bool InputPlayer::GetButtonUp(std::string_view action) const {
    ZURI_READ(up);
}
bool InputPlayer::GetButtonShortPress(std::string_view action) const {
    ZURI_READ(shortPress);
}
bool InputPlayer::GetButtonLongPress(std::string_view action) const {
    ZURI_READ(longPress);
}
bool InputPlayer::GetButtonShortPressUp(std::string_view action) const {
    ZURI_READ(shortPressUp);
}
bool InputPlayer::GetButtonDoublePressDown(std::string_view action) const {
    ZURI_READ(doublePress);
}
bool InputPlayer::GetButtonSinglePressUp(std::string_view action) const {
    ZURI_READ(singlePressUp);
}
// Already back to 0 in the frame of the release, because Evaluate clears the time together with
// the up edge.
double InputPlayer::GetButtonTimePressed(std::string_view action) const {
    ZURI_READ(timePressed);
}
float InputPlayer::GetAxis(std::string_view action) const {
    ZURI_READ(value);
}
float InputPlayer::GetAxisRaw(std::string_view action) const {
    ZURI_READ(raw);
}
double InputPlayer::GetAxisTimeActive(std::string_view action) const {
    ZURI_READ(timeActive);
}
double InputPlayer::GetAxisRawTimeActive(std::string_view action) const {
    ZURI_READ(rawTimeActive);
}

#undef ZURI_READ

// Axis actions count too, since Evaluate gives them down edges when they leave 0.
bool InputPlayer::GetAnyButtonDown() const {
    return std::any_of(states_.begin(), states_.end(), [](const ActionState& s) { return s.down; });
}

void InputPlayer::SetMapsEnabled(bool enabled, std::string_view category) {
    int id = catalog_->CategoryId(category);
    if (id < 0) {
        Log::Warning("Input: no map category is named \"{}\"", category);
        return;
    }
    // Remembered per category as well as set on the present maps, so that AddDefaultMaps can give
    // the same state to a controller that arrives later.
    categoryEnabled_[size_t(id)] = enabled;
    for (auto& map : maps_)
        if (map->categoryId == id)
            map->enabled = enabled;
}

bool InputPlayer::MapsEnabled(std::string_view category) const {
    int id = catalog_->CategoryId(category);
    return id >= 0 && categoryEnabled_[size_t(id)];
}

// The map needs a category id of 0 or more, because RemoveControllerMaps takes a negative one as
// every map of the controller. The returned reference survives later additions, as maps_ holds
// pointers, and ends when this map is removed or replaced.
ControllerMap& InputPlayer::AddControllerMap(ControllerMap map) {
    // A controller has one map per category and layout: a new one replaces the old.
    RemoveControllerMaps(map.controllerKind, map.controllerId, map.categoryId, map.layoutId);
    map.id = nextMapId_++;
    ControllerMap fresh = std::move(map);
    std::vector<ElementMap> elements = fresh.elementMaps();
    fresh.ClearElementMaps();
    for (const ElementMap& e : elements) {
        ElementAssignment a{-1,          e.actionId,         e.elementType, e.elementIdentifierId, e.keyCode,
                            e.axisRange, e.axisContribution, e.invert,      e.modifierKeys};
        fresh.ReplaceOrCreateElementMap(a);
    }
    maps_.push_back(std::make_unique<ControllerMap>(std::move(fresh)));
    return *maps_.back();
}

void InputPlayer::RemoveControllerMaps(ControllerKind kind, int controllerId, int categoryId, int layoutId) {
    std::erase_if(maps_, [&](const std::unique_ptr<ControllerMap>& m) {
        return m->controllerKind == kind && m->controllerId == controllerId &&
               (categoryId < 0 || (m->categoryId == categoryId && m->layoutId == layoutId));
    });
}

std::vector<ControllerMap*> InputPlayer::ControllerMaps(ControllerKind kind, int controllerId) {
    std::vector<ControllerMap*> out;
    for (auto& m : maps_)
        if (m->controllerKind == kind && m->controllerId == controllerId)
            out.push_back(m.get());
    return out;
}

std::vector<ControllerMap*> InputPlayer::AllControllerMaps() {
    std::vector<ControllerMap*> out;
    for (auto& m : maps_)
        out.push_back(m.get());
    return out;
}

ControllerMap* InputPlayer::FindControllerMap(ControllerKind kind, int controllerId, int categoryId,
                                              int layoutId) {
    for (auto& m : maps_)
        if (m->controllerKind == kind && m->controllerId == controllerId && m->categoryId == categoryId &&
            m->layoutId == layoutId)
            return m.get();
    return nullptr;
}

std::vector<const ElementMap*> InputPlayer::ElementMapsWithAction(const Controller& controller,
                                                                  int actionId) const {
    std::vector<const ElementMap*> out;
    for (auto& m : maps_)
        if (m->controllerKind == controller.type() && m->controllerId == controller.id())
            for (const ElementMap* e : m->ElementMapsWithAction(actionId))
                out.push_back(e);
    return out;
}

std::vector<const ElementMap*> InputPlayer::ElementMapsWithAction(ControllerKind kind, int actionId) const {
    std::vector<const ElementMap*> out;
    for (auto& m : maps_)
        if (m->controllerKind == kind)
            for (const ElementMap* e : m->ElementMapsWithAction(actionId))
                out.push_back(e);
    return out;
}

std::vector<const ElementMap*> InputPlayer::ElementMapsWithAction(int actionId) const {
    std::vector<const ElementMap*> out;
    for (auto& m : maps_)
        for (const ElementMap* e : m->ElementMapsWithAction(actionId))
            out.push_back(e);
    return out;
}

const ElementMap* InputPlayer::GetFirstElementMapWithAction(ControllerKind kind, int actionId) const {
    auto all = ElementMapsWithAction(kind, actionId);
    return all.empty() ? nullptr : all.front();
}

void InputPlayer::AddDefaultMaps(const Controller& controller) {
    for (const DefaultMap& d : catalog_->defaults()) {
        if (d.kind != controller.type())
            continue;
        ControllerMap map;
        map.controllerKind = d.kind;
        map.controllerId = controller.id();
        map.categoryId = d.categoryId;
        map.enabled = categoryEnabled_[size_t(d.categoryId)];
        for (const ElementAssignment& a : d.bindings) {
            // A general joystick has raw elements only: its pad-layout bindings apply where they exist.
            if (a.elementType == ElementType::Button ? a.elementIdentifierId >= controller.buttonCount()
                                                     : a.elementIdentifierId >= controller.axisCount())
                continue;
            map.ReplaceOrCreateElementMap(a);
        }
        AddControllerMap(std::move(map));
    }
}

// Meant to run once per frame: edges come from comparing with the previous call, so a second call
// in the same frame would clear them.
void InputPlayer::Evaluate(const std::vector<Controller*>& controllers, double unscaledDelta) {
    clock_ += unscaledDelta;
    std::fill(scratchHeld_.begin(), scratchHeld_.end(), 0);
    std::fill(scratchAxis_.begin(), scratchAxis_.end(), 0.0f);
    std::fill(scratchDigital_.begin(), scratchDigital_.end(), 0);
    const Controller* keyboard = nullptr;
    for (const Controller* c : controllers)
        if (c->type() == ControllerKind::Keyboard)
            keyboard = c;
    for (auto& map : maps_) {
        if (!map->enabled)
            continue;
        const Controller* controller = nullptr;
        for (const Controller* c : controllers)
            if (c->type() == map->controllerKind && c->id() == map->controllerId)
                controller = c;
        if (!controller || !controller->enabled)
            continue;
        for (const ElementMap& e : map->elementMaps()) {
            int index = catalog_->IndexOf(e.actionId);
            if (index < 0 || !ModifiersHeld(e, keyboard))
                continue;
            float value;
            bool digital = e.elementType == ElementType::Button;
            if (digital) {
                // WentDown covers a press that ended before this poll: the action is held for this
                // evaluation and, if not pressed again, gets its up edge in the next.
                bool held = controller->GetButton(e.elementIdentifierId) ||
                            controller->WentDown(e.elementIdentifierId);
                if (!held)
                    continue;
                value = e.axisContribution == Pole::Positive ? 1.0f : -1.0f;
                if (e.invert)
                    value = -value;
                scratchHeld_[index] = 1;
            } else {
                value = ReadAxisElement(*controller, e);
                if (std::fabs(value) > kButtonThreshold)
                    scratchHeld_[index] = 1;
            }
            // The largest magnitude wins and inputs are not summed. The strict comparison keeps
            // the first of equals, so two keys giving 1 and -1 do not cancel out: the one met
            // first in map order decides.
            if (std::fabs(value) > std::fabs(scratchAxis_[index])) {
                scratchAxis_[index] = value;
                scratchDigital_[index] = digital;
            }
        }
    }
    const auto& actions = catalog_->actions();
    for (size_t i = 0; i < states_.size(); ++i) {
        ActionState& s = states_[i];
        const InputBehavior* t = &behaviors_.front();
        if (actions[i].behaviorId != 0)
            for (const InputBehavior& b : behaviors_)
                if (b.id == actions[i].behaviorId)
                    t = &b;
        bool axis = actions[i].kind == ActionKind::Axis;
        bool held = axis ? scratchAxis_[i] != 0 : scratchHeld_[i] != 0;
        bool wasHeld = s.held;
        s.down = held && !wasHeld;
        s.up = !held && wasHeld;
        s.shortPress = s.longPress = s.shortPressUp = s.doublePress = s.singlePressUp = false;
        if (s.down) {
            s.timePressed = 0;
            // lastDownAt still holds the previous down here. With a double press speed of 0.3,
            // downs at 1.0, 1.2 and 1.3 read as single, double, single: the second closes the
            // pair, so the third opens a new one although it follows closely.
            s.doublePress = s.pairOpen && clock_ - s.lastDownAt <= t->buttonDoublePressSpeed;
            s.pressWasDouble = s.doublePress;
            // The second of a pair closes it: the next down starts a new one.
            s.pairOpen = !s.doublePress;
            s.lastDownAt = clock_;
        }
        if (held) {
            // Each flag is set only in the frame that crosses its limit: with a limit of 0.5 and
            // steps of 0.2, that is the frame in which the time goes from 0.4 to 0.6. The frame of
            // the down edge already counts its own delta.
            double before = s.timePressed;
            s.timePressed += unscaledDelta;
            s.shortPress = before < t->buttonShortPressTime && s.timePressed >= t->buttonShortPressTime;
            s.longPress = before < t->buttonLongPressTime && s.timePressed >= t->buttonLongPressTime;
        } else if (s.up) {
            // Must come before the reset below, as it needs the full press length. With limits of
            // 0.25 and 1, a release at 0.6 counts and one at 1.2 does not.
            s.shortPressUp =
                s.timePressed >= t->buttonShortPressTime && s.timePressed < t->buttonLongPressTime;
            // Set at once on the release of a first press, without waiting to see whether a second
            // follows; the second press of a double leaves it false.
            s.singlePressUp = !s.pressWasDouble;
            s.timePressed = 0;
        }
        s.held = held;

        float raw = scratchAxis_[i];
        if (raw != 0)
            s.rawTimeActive += unscaledDelta;
        else
            s.rawTimeActive = 0;
        s.raw = raw;
        // Buttons and keys make an axis action glide, and the second half of the test keeps the
        // glide going after the release until the value is back at 0. Analog input and button
        // actions take the raw value directly.
        if (axis && (scratchDigital_[i] || (raw == 0 && s.digitalSource))) {
            // Digital sources glide toward their target; a reversal starts again from 0.
            float current = s.value;
            if (raw != 0 && current != 0 && (raw > 0) != (current > 0))
                current = 0;
            // At a speed of 3 and a delta of 0.1 the value goes 0.3, 0.6, 0.9 and then stops at 1,
            // as min and max keep it from passing the target.
            float step = t->digitalAxisSpeed * float(unscaledDelta);
            current = current < raw ? std::min(current + step, raw) : std::max(current - step, raw);
            s.value = current;
            s.digitalSource = raw != 0 || current != 0;
        } else {
            s.value = raw;
            s.digitalSource = false;
        }
        // Follows the gliding value, so it runs on after a key is released, while rawTimeActive
        // returns to 0 at once.
        if (s.value != 0)
            s.timeActive += unscaledDelta;
        else
            s.timeActive = 0;
    }
}

} // namespace engine::input
