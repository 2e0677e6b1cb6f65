#pragma once
// The shipped input actions ("content/input/actions.json"): map categories, actions with their
// stable ids, home category and kind, the press timings, and the default maps per controller kind.

#include "engine/input/ControllerMap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

enum class ActionKind { Button, Axis };

struct InputAction {
    int id = 0;
    std::string name;
    int categoryId = 0;
    ActionKind kind = ActionKind::Button;
    // The input behaviour the action is read with.
    int behaviorId = 0;
};

struct PressTimings {
    double shortPress = 0.5;
    double longPress = 1.0;
    double doublePress = 0.3;
    float digitalAxisSpeed = 4;
    float deadZone = 0.1f;
    // A held UI move repeats after the delay, then at the rate (unscaled seconds).
    double moveRepeatDelay = 0.5;
    double moveRepeatRate = 0.1;
};

struct DefaultMap {
    ControllerKind kind = ControllerKind::Keyboard;
    int categoryId = 0;
    std::vector<ElementAssignment> bindings;
};

class ActionCatalog {
public:
    static constexpr const char* kPath = "input/actions.json";

    // Null with `error` naming the source and the entry when the text is malformed, a name or id is
    // repeated, or a category, action or element is unknown.
    static std::optional<ActionCatalog> Parse(std::string_view text, const std::string& source,
                                              std::string& error);
    static std::optional<ActionCatalog> Load(const std::filesystem::path& path, std::string& error);

    const std::vector<std::string>& categories() const { return categories_; }
    const std::vector<InputAction>& actions() const { return actions_; }
    const std::vector<DefaultMap>& defaults() const { return defaults_; }
    const PressTimings& timings() const { return timings_; }

    // A JSON list of maps in the form of the catalogue's defaults, against this catalogue's names.
    std::optional<std::vector<DefaultMap>> ParseMaps(std::string_view text, const std::string& source,
                                                     std::string& error) const;

    // -1 when unknown.
    int CategoryId(std::string_view name) const;
    const InputAction* Find(std::string_view name) const;
    const InputAction* FindById(int id) const;
    // Index of the action in `actions()`, -1 when unknown.
    int IndexOf(int actionId) const;

private:
    // Ids up to this are looked up in a table; a catalogue with a larger (or a negative) one is
    // searched.
    static constexpr int kMaxIndexedId = 4095;
    void IndexIds();

    std::vector<std::string> categories_;
    std::vector<InputAction> actions_;
    // The index in `actions_` of each id, -1 for ids no action has.
    std::vector<int> indexById_;
    std::vector<DefaultMap> defaults_;
    PressTimings timings_;
};

} // namespace engine::input
