/*
 * Gathers mouse, touch and text input as it arrives and turns it into per-frame state. Event
 * handling and the setters write to the raw side of a PointerModule; its Poll, run in the engine's
 * InputPoll slot, compares that with the previous poll and works out presses, releases and touch
 * phases. The getters read the polled side, so input that comes after the poll shows up at the
 * next one, except that AddInputString can still add to the current frame. HandleEvent converts
 * positions so that y counts up from the bottom of the window.
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine {

namespace {

class PointerModule final : public EngineModule {
public:
    // Keeps the engine it was made under, so Shutdown removes the handler from that one whichever
    // is current by then. The handler captures `this`, so Shutdown has to run before the module is
    // destroyed.
    PointerModule() : engine_(&Engine::Current()) {
        pollId_ = engine_->AddSlotHandler(FrameSlot::InputPoll, [this] { Poll(); });
    }
    void Shutdown() override { engine_->RemoveSlotHandler(FrameSlot::InputPoll, pollId_); }

    static PointerModule& Get() { return Engine::Current().GetModule<PointerModule>(); }

    // Raw side.
    Vector2 rawPosition;
    std::array<bool, Input::kMouseButtons> rawHeld{};
    // These two remember changes that rawHeld alone would lose when a button goes both down and up
    // between two polls.
    std::array<bool, Input::kMouseButtons> pressedSincePoll{};
    std::array<bool, Input::kMouseButtons> releasedSincePoll{};
    std::vector<RawTouch> rawTouches;
    Vector2 rawScroll;
    std::string rawTyped;

    // The frame's state.
    Vector2 position;
    std::array<bool, Input::kMouseButtons> held{};
    std::array<bool, Input::kMouseButtons> down{};
    std::array<bool, Input::kMouseButtons> up{};
    std::vector<Touch> touches;
    Vector2 scroll;
    std::string typed;
    // Tells AddInputString whether this frame's poll has already run; -1 until the first poll.
    int64_t polledFrame = -1;
    PrimaryPointer primary;
    // The finger that the primary pointer follows on a phone, empty while there is none.
    std::optional<int> primaryFinger;

    // Records a press or release only when the state changes, so a repeated down is not a second
    // press. Numbers out of range are dropped, including the -1 that FromSdlButton gives for other
    // buttons.
    void SetButton(int button, bool isDown) {
        if (button < 0 || button >= Input::kMouseButtons)
            return;
        if (isDown && !rawHeld[button])
            pressedSincePoll[button] = true;
        if (!isDown && rawHeld[button])
            releasedSincePoll[button] = true;
        rawHeld[button] = isDown;
    }

private:
    void Poll() {
        position = rawPosition;
        // The position carries over between polls, but the scroll is a sum since the last one and
        // starts again from zero.
        scroll = rawScroll;
        rawScroll = {};
        // Assigned, not moved, so both buffers keep their capacity and a frame allocates nothing.
        typed.assign(rawTyped);
        rawTyped.clear();
        polledFrame = Time::frameCount();
        for (int i = 0; i < Input::kMouseButtons; ++i) {
            // Has to be worked out before `held` takes the new state. A click that starts and ends
            // between two polls gives down and up both true, with held false, in the same frame.
            down[i] = pressedSincePoll[i] || (rawHeld[i] && !held[i]);
            up[i] = releasedSincePoll[i] || (!rawHeld[i] && held[i]);
            held[i] = rawHeld[i];
            pressedSincePoll[i] = releasedSincePoll[i] = false;
        }
        std::vector<Touch> next;
        for (const RawTouch& raw : rawTouches) {
            // An ended touch does not count as the earlier one, so a finger id that comes back
            // starts again with Began.
            auto before = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) {
                return t.fingerId == raw.fingerId && t.phase != TouchPhase::Ended;
            });
            TouchPhase phase = TouchPhase::Began;
            if (before != touches.end())
                phase = Vector2::ExactlyEquals(before->position, raw.position) ? TouchPhase::Stationary
                                                                               : TouchPhase::Moved;
            next.push_back({raw.fingerId, raw.position, phase});
        }
        // A finger gone from the raw list is reported once more, as Ended at its last position,
        // and skipped on the following poll. Finger 7 resting for two polls and then lifted reads
        // Began, Stationary, Ended, then nothing.
        for (const Touch& old : touches) {
            if (old.phase == TouchPhase::Ended)
                continue;
            bool still = std::any_of(rawTouches.begin(), rawTouches.end(),
                                     [&](const RawTouch& raw) { return raw.fingerId == old.fingerId; });
            if (!still)
                next.push_back({old.fingerId, old.position, TouchPhase::Ended});
        }
        // Makes the index order independent of arrival and places ended touches among the others.
        // It also lets the lowest id win when PollPrimary chooses between fingers that land
        // together.
        std::stable_sort(next.begin(), next.end(),
                         [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
        touches = std::move(next);
        // Comes last because it reads the button and touch state just built.
        PollPrimary();
    }

    void PollPrimary() {
        if (!Application::isPhone()) {
            primary = {down[0], held[0], up[0], position};
            return;
        }
        // The position is not cleared, so it still reads the last place after the finger has
        // lifted.
        primary.down = primary.up = primary.held = false;
        // Follows one finger until it lifts, whatever the others do. If finger 2 lands while
        // finger 1 leads and finger 1 then lifts, up is set for that frame and finger 2 does not
        // take over, because only a touch in its Began phase can start a new lead.
        if (primaryFinger) {
            auto it = std::find_if(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == *primaryFinger; });
            const bool lifted =
                it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
            if (it != touches.end())
                primary.position = it->position;
            primary.up = lifted;
            primary.held = !lifted;
            if (lifted)
                primaryFinger.reset();
            return;
        }
        for (const Touch& touch : touches)
            if (touch.phase == TouchPhase::Began) {
                primaryFinger = touch.fingerId;
                primary.down = primary.held = true;
                primary.position = touch.position;
                return;
            }
    }

    Engine* engine_;
    int pollId_ = 0;
};

// Indexing a std::array is not range-checked, so the getters ask this first and answer false for
// an unknown button.
bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

// SDL numbers left, middle, right as 1, 2, 3.
int FromSdlButton(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

Vector3 Input::mousePosition() {
    Vector2 p = PointerModule::Get().position;
    return {p.x, p.y, 0.0f};
}

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && PointerModule::Get().down[button];
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && PointerModule::Get().held[button];
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && PointerModule::Get().up[button];
}

Vector2 Input::mouseScrollDelta() {
    return PointerModule::Get().scroll;
}

PrimaryPointer Input::primaryPointer() {
    return PointerModule::Get().primary;
}

int Input::touchCount() {
    return static_cast<int>(PointerModule::Get().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& touches = PointerModule::Get().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Touch index out of range");
    return touches[index];
}

// The reference leads to the module's own buffer, which the next poll overwrites; copy the text to
// keep it longer.
const std::string& Input::inputString() {
    return PointerModule::Get().typed;
}

void Input::AddInputString(std::string_view typed) {
    auto& module = PointerModule::Get();
    // A backend that plays its events after this module's poll, in the same frame, still types into
    // that frame, beside the key presses it makes.
    if (Engine::Current().inFrame() && module.polledFrame == Time::frameCount())
        module.typed.append(typed);
    else
        module.rawTyped.append(typed);
}

// Taken as it is, without the flip that HandleEvent applies, so y should already be measured from
// the bottom.
void Input::SetMousePosition(Vector2 position) {
    PointerModule::Get().rawPosition = position;
}

void Input::SetMouseButton(int button, bool down) {
    PointerModule::Get().SetButton(button, down);
}

void Input::AddMouseScroll(Vector2 notches) {
    auto& module = PointerModule::Get();
    module.rawScroll = module.rawScroll + notches;
}

// Replaces the whole list, so a finger left out counts as lifted at the next poll.
void Input::SetTouches(std::vector<RawTouch> touches) {
    PointerModule::Get().rawTouches = std::move(touches);
}

void Input::HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    auto& module = PointerModule::Get();
    // SDL measures y down from the top: in a window 600 high, y = 100 becomes 500.
    auto flip = [windowHeight](float x, float y) { return Vector2{x, static_cast<float>(windowHeight) - y}; };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL can also send mouse events made from touches. They are skipped here and below, since
        // the finger events already report the same contact.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            module.rawPosition = flip(float(event.motion.x), float(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break;
        module.rawPosition = flip(float(event.button.x), float(event.button.y));
        module.SetButton(FromSdlButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            module.rawScroll = module.rawScroll + Vector2{float(event.wheel.x), float(event.wheel.y)};
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int id = static_cast<int>(event.tfinger.fingerId);
        auto& raw = module.rawTouches;
        auto it = std::find_if(raw.begin(), raw.end(), [id](const RawTouch& t) { return t.fingerId == id; });
        if (event.type == SDL_FINGERUP) {
            // Only the raw entry goes; Poll works out the Ended touch from its absence.
            if (it != raw.end())
                raw.erase(it);
            break;
        }
        // SDL gives finger coordinates as fractions of the window, so 0.5 across a width of 800 is
        // 400.
        Vector2 position = flip(event.tfinger.x * float(windowWidth), event.tfinger.y * float(windowHeight));
        if (it != raw.end())
            it->position = position;
        else
            raw.push_back({id, position});
        break;
    }
    case SDL_TEXTINPUT:
        module.rawTyped.append(event.text.text);
        break;
    case SDL_KEYDOWN:
        // SDL sends no text event for these keys, so their characters are added here. Key repeats
        // arrive as further key-down events, so a held backspace keeps adding characters.
        if (event.key.keysym.sym == SDLK_BACKSPACE)
            module.rawTyped.push_back('\b');
        else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
            module.rawTyped.push_back('\n');
        break;
    default:
        break;
    }
}

} // namespace engine
