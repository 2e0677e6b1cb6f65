#pragma once
// The input-mapping layer of an engine: the action catalogue, input player 0, the controllers the
// back-ends report, controller notifications, and the input poll that evaluates every action.

#include "engine/core/Engine.h"
#include "engine/input/ActionCatalog.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"
#include "engine/math/Vector2.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::input {

class UserDataStore;

// A list of handlers raised in the order they were added. A handler may add or remove handlers
// while it is raised: one removed is not called again, one added is first called at the next raise.
// Raising walks the list in place, so a steady raise allocates nothing; changes made during a raise
// wait until the outermost raise ends, since moving an entry would move the handler being called.
template <class... Args>
class Signal {
public:
    int Add(std::function<void(Args...)> handler) {
        (raising_ > 0 ? added_ : handlers_).push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
        if (raising_ == 0) {
            std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
            return;
        }
        for (Entry& entry : handlers_)
            if (entry.id == id) {
                entry.id = kRemoved;
                removedDuringRaise_ = true;
            }
    }
    void Raise(Args... args) {
        struct Depth {
            Signal& signal;
            explicit Depth(Signal& s) : signal(s) { ++signal.raising_; }
            ~Depth() {
                if (--signal.raising_ == 0)
                    signal.Settle();
            }
        } depth(*this);
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].id != kRemoved)
                handlers_[i].handler(args...);
    }
    size_t size() const {
        return added_.size() + size_t(std::count_if(handlers_.begin(), handlers_.end(),
                                                    [](const Entry& e) { return e.id != kRemoved; }));
    }

private:
    static constexpr int kRemoved = 0;
    struct Entry {
        int id;
        std::function<void(Args...)> handler;
    };
    void Settle() {
        if (removedDuringRaise_) {
            std::erase_if(handlers_, [](const Entry& e) { return e.id == kRemoved; });
            removedDuringRaise_ = false;
        }
        for (Entry& entry : added_)
            handlers_.push_back(std::move(entry));
        added_.clear();
    }
    std::vector<Entry> handlers_;
    // Handlers added during a raise, joined when it ends.
    std::vector<Entry> added_;
    int raising_ = 0;
    bool removedDuringRaise_ = false;
    int nextId_ = 1;
};

// A device source, asked for its events at the start of every poll.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void BeforePoll() = 0;
};

struct JoystickInfo {
    int id = 0;
    std::string name;
    std::string hardwareTypeGuid = "00000000-0000-0000-0000-000000000000";
    bool isGamepad = true;
    PadLayout padLayout = PadLayout::Generic;
    // A general joystick's raw element counts (pads use the game-controller layout).
    int buttons = 0;
    int axes = 0;
    bool supportsVibration = false;
    int motors = 0;
};

class InputMapping final : public EngineModule {
public:
    // A mouse move of this many pixels makes the mouse the active controller.
    static constexpr float kMouseActivePixels = 4;
    static constexpr float kAxisActive = 0.5f;

    InputMapping();
    ~InputMapping() override;
    static InputMapping& Get() { return Engine::Current().GetModule<InputMapping>(); }
    static InputMapping* TryGet() {
        Engine* engine = Engine::TryCurrent();
        return engine ? engine->FindModule<InputMapping>() : nullptr;
    }
    // Loads the shipped catalogue now; false with `error` (file and entry) when it is unusable.
    static bool LoadCatalog(std::string& error);

    // False when the catalogue could not be loaded.
    bool isReady() const { return player_ != nullptr; }
    const std::string& loadError() const { return loadError_; }
    const ActionCatalog& catalog() const { return catalog_; }
    // Player 0 is the only player; throws std::logic_error when the layer is not ready.
    InputPlayer& GetPlayer(int id = 0);

    Controller& keyboard() { return *keyboard_; }
    Controller& mouse() { return *mouse_; }
    Controller& custom() { return *custom_; }
    const std::vector<Controller*>& joysticks() const { return joystickList_; }
    Controller* GetJoystick(int id);
    Controller* lastActiveController() { return lastActive_; }
    Controller* lastActiveJoystick() { return lastActiveJoystick_; }

    Signal<Controller&> controllerConnected;
    Signal<Controller&> controllerPreDisconnect;
    Signal<Controller&> controllerDisconnected;
    Signal<Controller&> lastActiveControllerChanged;

    // Device side, called by the back-ends at the start of a poll (or by tests between frames).
    void SetKey(int scancode, bool down) { keyboard_->SetButton(scancode, down); }
    // Every held key goes up (focus loss).
    void ReleaseKeys() { keyboard_->ReleaseAll(); }
    Controller& AddJoystick(const JoystickInfo& info);
    // Pre-disconnect now; the pad's held elements go up at this poll, then it leaves.
    void RemoveJoystick(int id);

    void AddBackend(InputBackend* backend);
    void RemoveBackend(InputBackend* backend);
    // Owned by the caller; null removes. Told at once (OnInitialize, then Load).
    void SetUserDataStore(UserDataStore* store);
    UserDataStore* userDataStore() { return store_; }

    void Poll();
    void Shutdown() override;

private:
    void UpdateActivity();

    Engine* engine_;
    int pollId_ = 0;
    ActionCatalog catalog_;
    std::string loadError_;
    std::unique_ptr<InputPlayer> player_;
    std::unique_ptr<Controller> keyboard_, mouse_, custom_;
    std::vector<std::unique_ptr<Controller>> joystickOwners_;
    std::vector<Controller*> joystickList_;
    std::vector<Controller*> all_;
    std::vector<int> leaving_;
    Controller* lastActive_ = nullptr;
    Controller* lastActiveJoystick_ = nullptr;
    std::vector<InputBackend*> backends_;
    UserDataStore* store_ = nullptr;
    std::optional<Vector2> lastMouse_;
};

} // namespace engine::input
