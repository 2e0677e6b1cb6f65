/*
 * Names controller elements, edits the bindings of a map and carries a map to JSON text and back.
 * The name functions and the element counts both go by controller kind, and FromJsonImpl uses the
 * counts to refuse ids that the kind does not have. Loading fills the map through
 * ReplaceOrCreateElementMap, so binding ids come from the map's own counter. The text holds no
 * binding ids, which is why the bindings of a loaded map are numbered from 1 in list order.
 */
#include "engine/input/ControllerMap.h"

#include "engine/input/JsonFields.h"

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine::input {

namespace {

// Custom elements count from zero, so the accepted names are "Button 0" to "Button 15" and "Axis
// 0" to "Axis 7".
constexpr int kCustomButtons = 16;
constexpr int kCustomAxes = 8;
// The index is the element id stored in a binding, so reordering the names would change what saved
// mouse bindings mean.
constexpr const char* kMouseButtons[] = {"Left", "Right", "Middle"};

// SDL knows the layout's key codes only once its keyboard is up; the US layout stands in before.
int KeyCodeOf(SDL_Scancode code) {
    SDL_Keycode key = SDL_GetKeyFromScancode(code);
    if (key != SDLK_UNKNOWN)
        return key;
    // SDL's letter scancodes follow the alphabet, so the distance from A gives the letter: C is
    // two past A, hence 'a' + 2 = 'c'.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return 'a' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return '1' + (code - SDL_SCANCODE_1);
    switch (code) {
    // Zero needs its own case because SDL places its scancode after 9, not before 1.
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
        return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB:
        return SDLK_TAB;
    case SDL_SCANCODE_SPACE:
        return SDLK_SPACE;
    case SDL_SCANCODE_MINUS:
        return '-';
    case SDL_SCANCODE_EQUALS:
        return '=';
    case SDL_SCANCODE_DELETE:
        return SDLK_DELETE;
    default:
        // Sets SDL's scancode mask bit on the number, the form SDL itself uses for keys that type
        // no character, such as F1 and the arrows.
        return SDL_SCANCODE_TO_KEYCODE(code);
    }
}

// Reads the number from a name such as "Button 3" and returns it only when it lies in 0 to count -
// 1. The digits have to run to the end of the name: with a count of 16, "Button 15" gives 15,
// while "Button 16", "Button 3x" and "Button " give nothing.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix, int count) {
    if (name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int value = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value >= count)
        return std::nullopt;
    return value;
}

} // namespace

std::string_view ToString(ControllerKind kind) {
    switch (kind) {
    case ControllerKind::Keyboard:
        return "Keyboard";
    case ControllerKind::Mouse:
        return "Mouse";
    case ControllerKind::Joystick:
        return "Joystick";
    case ControllerKind::Custom:
        return "Custom";
    }
    return "Keyboard";
}

// Searches through ToString, so both directions use the same spelling; a new kind has to join this
// list too. The match is exact, so "mouse" in lower case is not a kind.
std::optional<ControllerKind> ParseControllerKind(std::string_view text) {
    for (ControllerKind kind :
         {ControllerKind::Keyboard, ControllerKind::Mouse, ControllerKind::Joystick, ControllerKind::Custom})
        if (ToString(kind) == text)
            return kind;
    return std::nullopt;
}

// Serves as the exclusive upper bound for button ids when a map is loaded, so lowering a count
// makes stored maps that use the higher ids fail to load.
int ButtonCountOf(ControllerKind kind) {
    switch (kind) {
    case ControllerKind::Keyboard:
        return SDL_NUM_SCANCODES;
    case ControllerKind::Mouse:
        return 3;
    case ControllerKind::Joystick:
        return SDL_CONTROLLER_BUTTON_MAX;
    case ControllerKind::Custom:
        return kCustomButtons;
    }
    return 0;
}

// Keyboard and mouse have no axes, and the zero makes FromJsonImpl refuse an axis binding for
// them, since even element 0 is not below it.
int AxisCountOf(ControllerKind kind) {
    switch (kind) {
    case ControllerKind::Joystick:
        return SDL_CONTROLLER_AXIS_MAX;
    case ControllerKind::Custom:
        return kCustomAxes;
    default:
        return 0;
    }
}

std::optional<ElementName> ParseElementName(ControllerKind kind, std::string_view name) {
    // The SDL lookups want a terminated C string, which a string_view does not promise, hence the
    // copy.
    std::string text(name);
    switch (kind) {
    case ControllerKind::Keyboard: {
        SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
        if (code == SDL_SCANCODE_UNKNOWN)
            return std::nullopt;
        return ElementName{ElementType::Button, int(code), KeyCodeOf(code)};
    }
    case ControllerKind::Mouse:
        for (int i = 0; i < 3; ++i)
            if (name == kMouseButtons[i])
                return ElementName{ElementType::Button, i, 0};
        return std::nullopt;
    case ControllerKind::Joystick: {
        // Buttons are tried first; a name that is no button, such as "leftx", falls through to the
        // axes.
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID)
            return ElementName{ElementType::Button, int(button), 0};
        SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(text.c_str());
        if (axis != SDL_CONTROLLER_AXIS_INVALID)
            return ElementName{ElementType::Axis, int(axis), 0};
        return std::nullopt;
    }
    case ControllerKind::Custom:
        if (auto n = NumberAfter(name, "Button ", kCustomButtons))
            return ElementName{ElementType::Button, *n, 0};
        if (auto n = NumberAfter(name, "Axis ", kCustomAxes))
            return ElementName{ElementType::Axis, *n, 0};
        return std::nullopt;
    }
    return std::nullopt;
}

std::string FormatElementName(ControllerKind kind, ElementType type, int id) {
    switch (kind) {
    case ControllerKind::Keyboard:
        return SDL_GetScancodeName(SDL_Scancode(id));
    case ControllerKind::Mouse:
        return id >= 0 && id < 3 ? kMouseButtons[id] : "";
    case ControllerKind::Joystick: {
        const char* text = type == ElementType::Button
                               ? SDL_GameControllerGetStringForButton(SDL_GameControllerButton(id))
                               : SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(id));
        // SDL returns null for an id it has no name for, and a std::string must not be built from
        // null.
        return text ? text : "";
    }
    case ControllerKind::Custom:
        return (type == ElementType::Button ? "Button " : "Axis ") + std::to_string(id);
    }
    return "";
}

// The id counter stays where it is, so a deleted id is not given to the next binding. The erase
// moves later element maps down, so pointers from ElementMapsWithAction and references from
// ReplaceOrCreateElementMap must not be used afterwards.
bool ControllerMap::DeleteElementMap(int elementMapId) {
    auto it = std::find_if(elementMaps_.begin(), elementMaps_.end(),
                           [&](const ElementMap& map) { return map.id == elementMapId; });
    if (it == elementMaps_.end())
        return false;
    elementMaps_.erase(it);
    return true;
}

// Overwrites an existing binding in place, so its id and its position in the list survive an edit.
// An unknown id is not adopted: in a map whose counter stands at 4, an assignment naming 9 is
// added as 4. Adding may reallocate the list, which invalidates references and pointers taken
// earlier.
ElementMap& ControllerMap::ReplaceOrCreateElementMap(const ElementAssignment& a) {
    ElementMap* target = nullptr;
    for (ElementMap& map : elementMaps_)
        if (a.elementMapId >= 0 && map.id == a.elementMapId)
            target = &map;
    if (!target) {
        elementMaps_.emplace_back();
        target = &elementMaps_.back();
        target->id = nextElementMapId_++;
    }
    target->actionId = a.actionId;
    target->elementType = a.elementType;
    target->elementIdentifierId = a.elementIdentifierId;
    target->keyCode = a.keyCode;
    target->axisRange = a.axisRange;
    target->axisContribution = a.axisContribution;
    target->invert = a.invert;
    target->modifierKeys = a.modifierKeys;
    // Copies the map's id as it is now, so the id has to be set before bindings are added; a later
    // change does not reach them.
    target->controllerMapId = id;
    return *target;
}

// The pointers lead into the map's own list and last only until that list is changed.
std::vector<const ElementMap*> ControllerMap::ElementMapsWithAction(int actionId) const {
    std::vector<const ElementMap*> out;
    for (const ElementMap& map : elementMaps_)
        if (map.actionId == actionId)
            out.push_back(&map);
    return out;
}

// The id counter is left out, so two maps with the same bindings are equal even if one has had
// others deleted. Binding ids and order do count: bindings 1 and 3 come back from JSON as 1 and 2,
// and the loaded map then differs.
bool ControllerMap::operator==(const ControllerMap& other) const {
    return id == other.id && controllerKind == other.controllerKind && controllerId == other.controllerId &&
           categoryId == other.categoryId && layoutId == other.layoutId && enabled == other.enabled &&
           elementMaps_ == other.elementMaps_;
}

std::string ControllerMap::ToJson() const {
    nlohmann::ordered_json doc;
    doc["id"] = id;
    doc["controller"] = ToString(controllerKind);
    doc["controllerId"] = controllerId;
    doc["category"] = categoryId;
    doc["layout"] = layoutId;
    doc["enabled"] = enabled;
    // `list` refers into the vector behind `doc`, so no further key may be added to `doc` while it
    // is in use.
    auto& list = doc["elements"] = nlohmann::ordered_json::array();
    for (const ElementMap& map : elementMaps_) {
        nlohmann::ordered_json e;
        e["action"] = map.actionId;
        e["type"] = map.elementType == ElementType::Button ? "button" : "axis";
        e["element"] = map.elementIdentifierId;
        e["keyCode"] = map.keyCode;
        e["range"] = map.axisRange == AxisRange::Full       ? "full"
                     : map.axisRange == AxisRange::Positive ? "positive"
                                                            : "negative";
        e["contribution"] = map.axisContribution == Pole::Positive ? "+" : "-";
        e["invert"] = map.invert;
        // All three slots are written, with -1 in the unused ones, because the loader insists on
        // that fixed length.
        e["modifiers"] = map.modifierKeys;
        list.push_back(std::move(e));
    }
    return doc.dump();
}

std::optional<ControllerMap> ControllerMap::FromJsonImpl(std::string_view text,
                                                         const std::function<bool(int)>& known,
                                                         std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the map is not a JSON object";
        return std::nullopt;
    }
    try {
        ControllerMap map;
        map.id = JsonInt(doc, "id");
        auto kind = ParseControllerKind(JsonText(doc, "controller"));
        if (!kind) {
            error = "unknown controller kind";
            return std::nullopt;
        }
        // The element bounds below depend on the kind, so it is settled before the bindings are
        // read.
        map.controllerKind = *kind;
        map.controllerId = JsonInt(doc, "controllerId");
        map.categoryId = JsonInt(doc, "category");
        map.layoutId = JsonInt(doc, "layout");
        map.enabled = JsonBool(doc, "enabled");
        const nlohmann::json& elements = JsonMember(doc, "elements");
        if (!elements.is_array()) {
            error = "\"elements\" is not a list";
            return std::nullopt;
        }
        if (elements.size() > kMaxElementMaps) {
            error = fmt::format("the map holds {} bindings, more than {}", elements.size(), kMaxElementMaps);
            return std::nullopt;
        }
        for (size_t index = 0; index < elements.size(); ++index) {
            const nlohmann::json& e = elements[index];
            // Messages count from one, so the first element is reported as "binding 1".
            const std::string where = fmt::format("binding {} ", index + 1);
            if (!e.is_object()) {
                error = where + "is not an object";
                return std::nullopt;
            }
            // The element map id stays at -1, so each binding is appended as a new one, even when
            // two are identical.
            ElementAssignment a;
            a.actionId = JsonInt(e, "action", where);
            if (!known(a.actionId)) {
                error = "unknown action id " + std::to_string(a.actionId);
                return std::nullopt;
            }
            std::string type = JsonText(e, "type", where);
            if (type != "button" && type != "axis") {
                error = "unknown element type \"" + type + "\"";
                return std::nullopt;
            }
            a.elementType = type == "button" ? ElementType::Button : ElementType::Axis;
            a.elementIdentifierId = JsonInt(e, "element", where);
            int count = a.elementType == ElementType::Button ? ButtonCountOf(map.controllerKind)
                                                             : AxisCountOf(map.controllerKind);
            // For a mouse, with 3 buttons and no axes, button 2 passes while button 3 and axis 0
            // are refused.
            if (a.elementIdentifierId < 0 || a.elementIdentifierId >= count) {
                error = "element " + std::to_string(a.elementIdentifierId) + " is out of range";
                return std::nullopt;
            }
            a.keyCode = JsonInt(e, "keyCode", where);
            std::string range = JsonText(e, "range", where);
            if (range == "full")
                a.axisRange = AxisRange::Full;
            else if (range == "positive")
                a.axisRange = AxisRange::Positive;
            else if (range == "negative")
                a.axisRange = AxisRange::Negative;
            else {
                error = "unknown axis range \"" + range + "\"";
                return std::nullopt;
            }
            std::string pole = JsonText(e, "contribution", where);
            if (pole != "+" && pole != "-") {
                error = "unknown contribution \"" + pole + "\"";
                return std::nullopt;
            }
            a.axisContribution = pole == "+" ? Pole::Positive : Pole::Negative;
            a.invert = JsonBool(e, "invert", where);
            const nlohmann::json& modifiers = JsonMember(e, "modifiers", where);
            if (!modifiers.is_array() || modifiers.size() != kMaxModifiers) {
                error = "a binding takes three modifier slots";
                return std::nullopt;
            }
            for (int i = 0; i < kMaxModifiers; ++i) {
                const nlohmann::json& key = modifiers[size_t(i)];
                // Compared as 64-bit before narrowing: 4294967295 would typically turn into -1 as
                // an int and pass for an empty slot, while here it is over the limit.
                if (!key.is_number_integer() ||
                    (key.get<int64_t>() != kNoKey &&
                     (key.get<int64_t>() < 0 || key.get<int64_t>() >= SDL_NUM_SCANCODES))) {
                    error = "modifier key out of range";
                    return std::nullopt;
                }
                a.modifierKeys[i] = key.get<int>();
            }
            map.ReplaceOrCreateElementMap(a);
        }
        return map;
    } catch (const JsonFieldError& e) {
        // The field helpers report a bad field by throwing, and this turns it into the same null
        // result as the checks above.
        error = e.message;
        return std::nullopt;
    }
}

// Only the map id and the controller id are reset; kind, category, layout, enabled flag and
// bindings are copied as they stand.
ControllerMap ToTemplateMap(const ControllerMap& joystickMap) {
    ControllerMap result = joystickMap;
    result.id = -1;
    result.controllerId = 0;
    return result;
}

// Sets the kind as well as the controller id, so the result is a joystick map whatever the
// template said. The map id is kept, which is -1 for a template fresh from ToTemplateMap.
ControllerMap FromTemplateMap(const ControllerMap& templateMap, int joystickId) {
    ControllerMap result = templateMap;
    result.controllerKind = ControllerKind::Joystick;
    result.controllerId = joystickId;
    return result;
}

} // namespace engine::input
