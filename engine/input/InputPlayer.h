#pragma once
// An input player of the mapping layer: its controller maps and every action's state for the
// current frame (held, edges, axes, press timings), evaluated once at the input poll.

#include "engine/input/ActionCatalog.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputBehavior.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class Controller;

class InputPlayer {
public:
    InputPlayer(int id, const ActionCatalog& catalog);

    int id() const { return id_; }
    bool hasKeyboard = true;
    bool hasMouse = true;

    // Unknown action names read as not pressed and 0 (one warning per name).
    bool GetButton(std::string_view action) const;
    bool GetButtonDown(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;
    bool GetButtonShortPress(std::string_view action) const;
    bool GetButtonLongPress(std::string_view action) const;
    bool GetButtonShortPressUp(std::string_view action) const;
    bool GetButtonDoublePressDown(std::string_view action) const;
    bool GetButtonSinglePressUp(std::string_view action) const;
    double GetButtonTimePressed(std::string_view action) const;
    float GetAxis(std::string_view action) const;
    float GetAxisRaw(std::string_view action) const;
    double GetAxisTimeActive(std::string_view action) const;
    double GetAxisRawTimeActive(std::string_view action) const;
    bool GetAnyButtonDown() const;
    // The action's place among the player's actions, for readers that poll the same actions every
    // frame without looking their names up each time; -1 for an unknown name (with the name's one
    // warning), which reads as not pressed.
    int ActionIndex(std::string_view action) const;
    bool GetButtonAt(int actionIndex) const;
    bool GetButtonDownAt(int actionIndex) const;
    bool GetButtonUpAt(int actionIndex) const;

    // Maps.
    void SetMapsEnabled(bool enabled, std::string_view category);
    bool MapsEnabled(std::string_view category) const;
    ControllerMap& AddControllerMap(ControllerMap map);
    // Every map of the controller, or only the one of a category and layout.
    void RemoveControllerMaps(ControllerKind kind, int controllerId, int categoryId = -1, int layoutId = 0);
    std::vector<ControllerMap*> ControllerMaps(ControllerKind kind, int controllerId);
    std::vector<ControllerMap*> AllControllerMaps();
    ControllerMap* FindControllerMap(ControllerKind kind, int controllerId, int categoryId, int layoutId = 0);
    // The action's element maps on one controller, on every controller of a kind, or everywhere.
    std::vector<const ElementMap*> ElementMapsWithAction(const Controller& controller, int actionId) const;
    std::vector<const ElementMap*> ElementMapsWithAction(ControllerKind kind, int actionId) const;
    std::vector<const ElementMap*> ElementMapsWithAction(int actionId) const;
    // The first element map of the action for the kind, disabled maps included; null when none.
    const ElementMap* GetFirstElementMapWithAction(ControllerKind kind, int actionId) const;
    // Builds the default maps of the controller from the catalogue.
    void AddDefaultMaps(const Controller& controller);

    // Behaviour 0 is made from the catalogue's timings; an action naming an unknown one reads 0.
    std::vector<InputBehavior>& InputBehaviors() { return behaviors_; }
    const std::vector<InputBehavior>& InputBehaviors() const { return behaviors_; }
    InputBehavior* GetInputBehavior(int id);

    // The poll: every action evaluated over the enabled maps of enabled controllers.
    void Evaluate(const std::vector<Controller*>& controllers, double unscaledDelta);
    const ActionCatalog& catalog() const { return *catalog_; }

private:
    struct ActionState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool shortPress = false;
        bool longPress = false;
        bool shortPressUp = false;
        bool doublePress = false;
        bool singlePressUp = false;
        bool pairOpen = false;
        bool pressWasDouble = false;
        bool digitalSource = false;
        double timePressed = 0;
        double lastDownAt = 0;
        float raw = 0;
        float value = 0;
        double rawTimeActive = 0;
        double timeActive = 0;
    };
    const ActionState* StateOf(std::string_view action) const;
    const ActionState* StateAt(int actionIndex) const;

    int id_;
    const ActionCatalog* catalog_;
    std::vector<std::unique_ptr<ControllerMap>> maps_;
    std::vector<InputBehavior> behaviors_;
    std::vector<bool> categoryEnabled_;
    std::vector<ActionState> states_;
    // Per action during evaluation: held, best raw axis and whether it came from a button.
    std::vector<uint8_t> scratchHeld_;
    std::vector<float> scratchAxis_;
    std::vector<uint8_t> scratchDigital_;
    double clock_ = 0;
    int nextMapId_ = 1;
    std::map<std::string, int, std::less<>> index_;
    mutable std::vector<std::string> warned_;
};

} // namespace engine::input
