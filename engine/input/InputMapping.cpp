/*
 * Owns the controllers and input player 0, and runs the input poll that turns device state into
 * action state. In a poll the back-ends deliver their events first, then the mouse is copied in,
 * the player evaluates its actions, the active controller is chosen and the button edges are
 * cleared. Pads that were removed leave at the end of the poll, after their releases have been
 * evaluated. The owning list keeps the pads alive, while the other lists and the last-active
 * pointers refer to them and must be cleaned before a pad is destroyed. Without a usable catalogue
 * there is no player, but the controllers still work.
 */
#include "engine/input/InputMapping.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/UserDataStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace engine::input {

namespace {

constexpr const char* kNoGuid = "00000000-0000-0000-0000-000000000000";

// A failed load is kept as well, so the error is repeated without reading the file again.
struct CachedCatalog {
    std::optional<ActionCatalog> catalog;
    std::string error;
};

// The shipped file is read once per process; it does not change while the program runs.
const CachedCatalog& ShippedCatalog() {
    // Keyed by path, so a changed content path loads its own entry. Map nodes stay in place, so
    // references handed out earlier survive later insertions.
    static std::map<std::string, CachedCatalog> cache;
    std::string path = Resources::ContentPath(ActionCatalog::kPath).string();
    auto it = cache.find(path);
    if (it == cache.end()) {
        CachedCatalog entry;
        entry.catalog = ActionCatalog::Load(path, entry.error);
        it = cache.emplace(path, std::move(entry)).first;
    }
    return it->second;
}

// A stable 8-4-4-4-12 text from the controller's kind and id, for devices without hardware ids.
std::string InstanceGuid(ControllerKind kind, int id) {
    // Kind value 1 with id 3 gives 00000001-0000-0000-0000-000100000003. The cast to 32 bits keeps
    // a negative id from spreading into the kind's bits.
    uint64_t value = (uint64_t(kind) << 32) | uint32_t(id);
    return fmt::format("{:08x}-0000-0000-0000-{:012x}", uint32_t(value >> 32), value & 0xffffffffffffull);
}

} // namespace

// Shares the cache with the constructor, so checking the catalogue beforehand costs no second
// read.
bool InputMapping::LoadCatalog(std::string& error) {
    const CachedCatalog& shipped = ShippedCatalog();
    error = shipped.error;
    return shipped.catalog.has_value();
}

InputMapping::InputMapping() : engine_(&Engine::Current()) {
    // The pointer's frame state is taken first, so that the mouse reads this frame's buttons.
    (void)Input::mousePosition();
    const CachedCatalog& shipped = ShippedCatalog();
    if (shipped.catalog) {
        catalog_ = *shipped.catalog;
        player_ = std::make_unique<InputPlayer>(0, catalog_);
    } else {
        loadError_ = shipped.error;
        Log::Error("Input: {}", loadError_);
    }
    keyboard_ = std::make_unique<Controller>(ControllerKind::Keyboard, 0, "Keyboard",
                                             ButtonCountOf(ControllerKind::Keyboard), 0);
    mouse_ = std::make_unique<Controller>(ControllerKind::Mouse, 0, "Mouse",
                                          ButtonCountOf(ControllerKind::Mouse), 0);
    custom_ = std::make_unique<Controller>(ControllerKind::Custom, 0, "Touch Controls",
                                           ButtonCountOf(ControllerKind::Custom),
                                           AxisCountOf(ControllerKind::Custom));
    // This order puts the fixed controllers ahead of the pads, which decides ties in
    // UpdateActivity.
    for (Controller* c : {keyboard_.get(), mouse_.get(), custom_.get()}) {
        c->instanceGuid = InstanceGuid(c->type(), c->id());
        all_.push_back(c);
        if (player_)
            player_->AddDefaultMaps(*c);
    }
    pollId_ = engine_->AddSlotHandler(FrameSlot::InputPoll, [this] { Poll(); });
}

InputMapping::~InputMapping() = default;

// The poll handler captures this object, so it must be gone before the object is. Motors are
// stopped while the pads still exist.
void InputMapping::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::InputPoll, pollId_);
    for (Controller* pad : joystickList_)
        pad->StopVibration();
}

InputPlayer& InputMapping::GetPlayer(int id) {
    if (!player_ || id != 0)
        throw std::logic_error("Input: there is only input player 0, once the actions are loaded");
    return *player_;
}

Controller* InputMapping::GetJoystick(int id) {
    for (Controller* pad : joystickList_)
        if (pad->id() == id)
            return pad;
    return nullptr;
}

Controller& InputMapping::AddJoystick(const JoystickInfo& info) {
    // An id already present returns its pad unchanged, with no maps reloaded and no signal raised.
    if (Controller* existing = GetJoystick(info.id))
        return *existing;
    // A gamepad gets the standard layout's counts whatever the device reports; other joysticks
    // keep their raw counts.
    int buttons = info.isGamepad ? ButtonCountOf(ControllerKind::Joystick) : info.buttons;
    int axes = info.isGamepad ? AxisCountOf(ControllerKind::Joystick) : info.axes;
    auto pad = std::make_unique<Controller>(ControllerKind::Joystick, info.id, info.name, buttons, axes);
    pad->hardwareTypeGuid = info.hardwareTypeGuid.empty() ? kNoGuid : info.hardwareTypeGuid;
    pad->instanceGuid = InstanceGuid(ControllerKind::Joystick, info.id);
    pad->isGamepad = info.isGamepad;
    pad->padLayout = info.padLayout;
    // Both conditions are needed: a pad that claims vibration but has 0 motors is recorded as
    // having none.
    pad->supportsVibration = info.supportsVibration && info.motors > 0;
    pad->vibrationMotorCount = pad->supportsVibration ? info.motors : 0;
    for (int axis = 0; axis < axes; ++axis) {
        // Read, changed and written back, so that the other calibration settings are kept.
        AxisCalibration c = pad->GetCalibration(axis);
        c.deadZone = catalog_.timings().deadZone;
        pad->SetCalibration(axis, c);
    }
    // The reference stays good after the move, since only the owning pointer moves and not the
    // controller.
    Controller& added = *pad;
    joystickOwners_.push_back(std::move(pad));
    joystickList_.push_back(&added);
    all_.push_back(&added);
    if (!lastActiveJoystick_)
        lastActiveJoystick_ = &added;
    if (player_) {
        // Defaults come first because the loop below asks the store for a saved version of each
        // map they created. Connection handlers run after both.
        player_->AddDefaultMaps(added);
        if (store_)
            for (ControllerMap* map : player_->ControllerMaps(ControllerKind::Joystick, added.id()))
                store_->LoadControllerMap(*player_, added, map->categoryId, map->layoutId);
    }
    Log::Info("Input: controller connected: {} (joystick {})", added.name(), added.id());
    if (store_)
        store_->OnControllerConnected(added);
    controllerConnected.Raise(added);
    return added;
}

// The store and the handlers are told while the pad still has its maps and held buttons. Then
// everything is released and the id queued, so the coming evaluation sees the releases before Poll
// drops the pad. A second call for a queued id does nothing.
void InputMapping::RemoveJoystick(int id) {
    Controller* pad = GetJoystick(id);
    if (!pad || std::find(leaving_.begin(), leaving_.end(), id) != leaving_.end())
        return;
    if (store_)
        store_->OnControllerPreDisconnect(*pad);
    controllerPreDisconnect.Raise(*pad);
    pad->StopVibration();
    pad->ReleaseAll();
    leaving_.push_back(id);
}

void InputMapping::AddBackend(InputBackend* backend) {
    backends_.push_back(backend);
}

void InputMapping::RemoveBackend(InputBackend* backend) {
    std::erase(backends_, backend);
}

void InputMapping::SetUserDataStore(UserDataStore* store) {
    store_ = store;
    if (store_ && player_) {
        store_->OnInitialize();
        store_->Load();
    }
}

void InputMapping::Poll() {
    // A back-end may add or remove back-ends while it polls: the ones present now poll, from a copy
    // on the stack when they are few (as always), so that a steady poll allocates nothing.
    constexpr size_t kFew = 8;
    if (backends_.size() <= kFew) {
        std::array<InputBackend*, kFew> present{};
        const size_t count = backends_.size();
        std::copy(backends_.begin(), backends_.end(), present.begin());
        for (size_t i = 0; i < count; ++i)
            present[i]->BeforePoll();
    } else {
        for (InputBackend* backend : std::vector<InputBackend*>(backends_))
            backend->BeforePoll();
    }
    // A click that starts and ends between two polls is down but not held. Counting it as pressed
    // for this poll gives the mouse a press now and a release at the next one.
    for (int i = 0; i < Input::kMouseButtons; ++i)
        mouse_->SetButton(i, Input::GetMouseButton(i) || Input::GetMouseButtonDown(i));
    int64_t now = Time::state().unscaledTimeNs;
    for (Controller* pad : joystickList_)
        pad->AdvanceVibration(now);
    if (player_) {
        player_->hasKeyboard = keyboard_->enabled;
        player_->hasMouse = mouse_->enabled;
        // Nanoseconds to seconds: 16000000 becomes 0.016. Unscaled, so input keeps its pace when
        // game time is slowed.
        player_->Evaluate(all_, double(Time::state().unscaledDeltaNs) / 1e9);
    }
    // Must run before the edges are cleared, since it finds button activity through WentDown.
    UpdateActivity();
    for (Controller* c : all_)
        c->ClearEdges();
    for (int id : std::vector<int>(std::move(leaving_))) {
        Controller* pad = GetJoystick(id);
        if (!pad)
            continue;
        // The pad leaves the lists before anyone is told, so a handler no longer finds it by id,
        // yet the object itself is still alive for the reference it receives.
        std::erase(all_, pad);
        std::erase(joystickList_, pad);
        if (lastActive_ == pad)
            lastActive_ = nullptr;
        // Falls back to the most recently added of the remaining pads.
        if (lastActiveJoystick_ == pad)
            lastActiveJoystick_ = joystickList_.empty() ? nullptr : joystickList_.back();
        Log::Info("Input: controller disconnected: {} (joystick {})", pad->name(), id);
        if (store_)
            store_->OnControllerDisconnected(*pad);
        controllerDisconnected.Raise(*pad);
        // After the notifications, so that handlers can still look at the pad's maps.
        if (player_)
            player_->RemoveControllerMaps(ControllerKind::Joystick, id);
        // Destroys the controller, so the pointer must not be used past this step.
        std::erase_if(joystickOwners_,
                      [pad](const std::unique_ptr<Controller>& owned) { return owned.get() == pad; });
    }
    leaving_.clear();
}

void InputMapping::UpdateActivity() {
    Vector3 position = Input::mousePosition();
    Vector2 mouseNow{position.x, position.y};
    // The first poll has no earlier position and so counts as no move. The distance is per poll: 3
    // pixels across and 3 up is about 4.2 and counts, while a steady 3 pixels a poll does not.
    bool mouseMoved = lastMouse_ && std::hypot(mouseNow.x - lastMouse_->x, mouseNow.y - lastMouse_->y) >=
                                        kMouseActivePixels;
    lastMouse_ = mouseNow;
    double now = double(Time::state().unscaledTimeNs) / 1e9;
    Controller* active = nullptr;
    for (Controller* c : all_) {
        if (!c->enabled)
            continue;
        bool isActive = c->type() == ControllerKind::Mouse && mouseMoved;
        for (int i = 0; i < c->buttonCount() && !isActive; ++i)
            isActive = c->WentDown(i);
        // A button counts at the moment it goes down, but an axis counts in each poll it stays
        // beyond the limit.
        for (int i = 0; i < c->axisCount() && !isActive; ++i)
            isActive = std::fabs(c->GetAxis(i)) > kAxisActive;
        if (!isActive)
            continue;
        // Stamped on each active controller, including those that lose the tie.
        c->lastActiveTime = now;
        // The newest activity wins; among simultaneous ones the first in controller order.
        if (!active)
            active = c;
    }
    // Kept when the keyboard or mouse takes over, so the last pad used is still known.
    if (active && active->type() == ControllerKind::Joystick)
        lastActiveJoystick_ = active;
    // Raised on a change alone, and after the new value is stored, so handlers that ask for it get
    // the new controller.
    if (active && active != lastActive_) {
        lastActive_ = active;
        lastActiveControllerChanged.Raise(*active);
    }
}

} // namespace engine::input
