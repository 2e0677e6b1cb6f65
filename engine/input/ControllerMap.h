#pragma once
// A controller map: the bindings of one controller, in one map category and layout, from its
// elements to actions, with the element maps' JSON text form that a user data store keeps.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

enum class ControllerKind { Keyboard, Mouse, Joystick, Custom };
enum class ElementType { Button, Axis };
enum class AxisRange { Full, Positive, Negative };
enum class Pole { Positive, Negative };

std::string_view ToString(ControllerKind kind);
std::optional<ControllerKind> ParseControllerKind(std::string_view text);

inline constexpr int kNoKey = -1;
inline constexpr int kMaxModifiers = 3;

struct ElementMap {
    int id = -1;
    int actionId = -1;
    ElementType elementType = ElementType::Button;
    int elementIdentifierId = 0;
    // The SDL key code of a keyboard element, else 0.
    int keyCode = 0;
    AxisRange axisRange = AxisRange::Full;
    Pole axisContribution = Pole::Positive;
    bool invert = false;
    std::array<int, kMaxModifiers> modifierKeys{kNoKey, kNoKey, kNoKey};
    int controllerMapId = -1;

    bool operator==(const ElementMap&) const = default;
};

// What a binding should become; `elementMapId` names the element map it replaces, -1 for a new one.
struct ElementAssignment {
    int elementMapId = -1;
    int actionId = -1;
    ElementType elementType = ElementType::Button;
    int elementIdentifierId = 0;
    int keyCode = 0;
    AxisRange axisRange = AxisRange::Full;
    Pole axisContribution = Pole::Positive;
    bool invert = false;
    std::array<int, kMaxModifiers> modifierKeys{kNoKey, kNoKey, kNoKey};
};

// An element of a controller kind by its name: SDL scancode names for keys, SDL game-controller
// names for pads ("a", "leftx"), "Left"/"Right"/"Middle" for the mouse, "Button N"/"Axis N" for
// the touch controls and for raw joystick elements.
struct ElementName {
    ElementType type = ElementType::Button;
    int id = 0;
    int keyCode = 0;
};
std::optional<ElementName> ParseElementName(ControllerKind kind, std::string_view name);
std::string FormatElementName(ControllerKind kind, ElementType type, int id);
// The number of buttons and axes a controller of the kind has (pads: the game-controller layout).
int ButtonCountOf(ControllerKind kind);
int AxisCountOf(ControllerKind kind);

class ControllerMap {
public:
    // More bindings than any controller has elements and modifier chords for is damage, not a map.
    static constexpr std::size_t kMaxElementMaps = 1024;

    int id = -1;
    ControllerKind controllerKind = ControllerKind::Keyboard;
    // The controller's id (joysticks: the SDL instance id; 0 for the others).
    int controllerId = 0;
    int categoryId = 0;
    int layoutId = 0;
    bool enabled = true;

    const std::vector<ElementMap>& elementMaps() const { return elementMaps_; }
    // Returns false when no element map has the id.
    bool DeleteElementMap(int elementMapId);
    // Replaces the named element map, or adds one when the assignment names none (or an unknown id).
    ElementMap& ReplaceOrCreateElementMap(const ElementAssignment& assignment);
    std::vector<const ElementMap*> ElementMapsWithAction(int actionId) const;
    void ClearElementMaps() {
        elementMaps_.clear();
        nextElementMapId_ = 1;
    }

    // The map as JSON text; `FromJson` reads it back (element maps re-numbered in order). Null with
    // `error` set when the text is malformed or an element is out of range for the kind; unknown
    // action ids are refused through `knownAction`.
    std::string ToJson() const;
    template <class Known>
    static std::optional<ControllerMap> FromJson(std::string_view text, Known&& knownAction,
                                                 std::string& error) {
        return FromJsonImpl(
            text, [&](int action) { return bool(knownAction(action)); }, error);
    }

    bool operator==(const ControllerMap& other) const;

private:
    static std::optional<ControllerMap>
    FromJsonImpl(std::string_view text, const std::function<bool(int)>& known, std::string& error);
    std::vector<ElementMap> elementMaps_;
    int nextElementMapId_ = 1;
};

// A game pad's map in the pad-layout template, tied to no pad, so that it carries over between pad
// models: pad elements are numbered by SDL's game-controller buttons and axes already (the triggers
// are axes 4 and 5), so the conversion only unties and reties the map. A general joystick keeps its
// raw map instead.
ControllerMap ToTemplateMap(const ControllerMap& joystickMap);
ControllerMap FromTemplateMap(const ControllerMap& templateMap, int joystickId);

} // namespace engine::input
