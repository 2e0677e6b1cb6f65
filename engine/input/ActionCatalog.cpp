/*
 * Turns a JSON text into an action catalogue, and later into more maps checked against the same
 * names. Parsing runs in dependency order: categories, timings, actions, then default maps,
 * because actions refer to categories and maps refer to both. Helpers report a bad entry by
 * throwing, and the public parsers turn that into an error text and an empty result, so no
 * half-read catalogue gets out. Once the actions are complete, an id table is built for the
 * lookups by id.
 */
#include "engine/input/ActionCatalog.h"

#include "engine/save/AtomicFile.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine::input {

namespace {

// Carries just the reason. The parsers that catch it put the source and the current entry in
// front, as in: source: action "Jump": the name is declared twice.
struct Failure {
    std::string text;
};

[[noreturn]] void Fail(const std::string& text) {
    throw Failure{text};
}

// A missing key gives the fallback, but a key that is present with a wrong type, zero or a
// negative value is an error and is not replaced by the fallback.
double PositiveNumber(const nlohmann::json& timings, const char* key, double fallback) {
    if (!timings.contains(key))
        return fallback;
    const auto& value = timings.at(key);
    if (!value.is_number() || !(value.get<double>() > 0))
        Fail(std::string("timings: \"") + key + "\" must be a positive number");
    return value.get<double>();
}

// One map in the defaults' form: a controller kind, a category and bindings by action and element
// names. Throws Failure (with `entry` naming the part read) or a JSON error.
DefaultMap ParseMap(const ActionCatalog& catalog, const nlohmann::json& d, std::string& entry) {
    // The catalogue's categories and actions must be filled before this runs, since both are
    // looked up by name here. The id table is not needed yet.
    DefaultMap map;
    std::string controller = d.at("controller").get<std::string>();
    std::string category = d.at("category").get<std::string>();
    // Set before the lookups that can fail, so that the error names this map; each binding below
    // narrows it further.
    entry = "default map " + controller + "/" + category;
    auto kind = ParseControllerKind(controller);
    if (!kind)
        Fail("unknown controller kind");
    map.kind = *kind;
    map.categoryId = catalog.CategoryId(category);
    if (map.categoryId < 0)
        Fail("unknown category");
    for (const auto& b : d.at("bindings")) {
        std::string actionName = b.at("action").get<std::string>();
        std::string element = b.at("element").get<std::string>();
        entry = "default map " + controller + "/" + category + ", binding \"" + actionName + "\" to \"" +
                element + "\"";
        const InputAction* action = catalog.Find(actionName);
        if (!action)
            Fail("unknown action");
        // Element names are read in the context of the controller kind, so the kind has to be
        // settled before the bindings.
        auto parsed = ParseElementName(map.kind, element);
        if (!parsed)
            Fail("unknown element");
        ElementAssignment a;
        a.actionId = action->id;
        a.elementType = parsed->type;
        a.elementIdentifierId = parsed->id;
        a.keyCode = parsed->keyCode;
        // Both pole and range are optional: a binding without them contributes positively and
        // covers the full range. Any other spelling is refused, so a typing mistake cannot pass as
        // the default.
        std::string pole = b.value("contribution", "+");
        if (pole != "+" && pole != "-")
            Fail("the contribution is \"+\" or \"-\"");
        a.axisContribution = pole == "+" ? Pole::Positive : Pole::Negative;
        // "full" matches neither assignment below and leaves the range at the value the assignment
        // starts with.
        std::string range = b.value("range", "full");
        if (range == "positive")
            a.axisRange = AxisRange::Positive;
        else if (range == "negative")
            a.axisRange = AxisRange::Negative;
        else if (range != "full")
            Fail("unknown axis range");
        a.invert = b.value("invert", false);
        if (b.contains("modifiers")) {
            const auto& modifiers = b.at("modifiers");
            // The count is checked before the loop, which writes to the modifier slots by index.
            if (modifiers.size() > size_t(kMaxModifiers))
                Fail("more than three modifier keys");
            for (size_t i = 0; i < modifiers.size(); ++i) {
                // SDL finds the key from its name and answers with the unknown code when there is
                // no such name, which is refused here because it would leave a modifier that
                // matches no key.
                SDL_Scancode code = SDL_GetScancodeFromName(modifiers[i].get<std::string>().c_str());
                if (code == SDL_SCANCODE_UNKNOWN)
                    Fail("unknown modifier key");
                a.modifierKeys[i] = int(code);
            }
        }
        map.bindings.push_back(a);
    }
    return map;
}

} // namespace

// With exceptions off, the JSON parser marks broken text as discarded, so this first check covers
// both syntax errors and a top level that is not an object. Later errors, such as a missing key or
// a wrong type, arrive as JSON exceptions and are caught below.
std::optional<ActionCatalog> ActionCatalog::Parse(std::string_view text, const std::string& source,
                                                  std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    ActionCatalog catalog;
    std::string entry;
    try {
        entry = "categories";
        std::set<std::string> seen;
        for (const auto& name : doc.at("categories")) {
            std::string category = name.get<std::string>();
            // A category's id is its position in this list, and a lookup stops at the first match,
            // so a second entry of the same name could never be reached.
            if (!seen.insert(category).second)
                Fail("category \"" + category + "\" is declared twice");
            catalog.categories_.push_back(category);
        }
        entry = "timings";
        if (doc.contains("timings")) {
            const auto& t = doc.at("timings");
            if (!t.is_object())
                Fail("timings must be an object");
            // Each fallback equals the member's initial value in PressTimings, so leaving out one
            // key gives the same result as leaving out the whole section. Keep the two in step.
            catalog.timings_.shortPress = PositiveNumber(t, "shortPress", 0.5);
            catalog.timings_.longPress = PositiveNumber(t, "longPress", 1.0);
            catalog.timings_.doublePress = PositiveNumber(t, "doublePress", 0.3);
            catalog.timings_.moveRepeatDelay = PositiveNumber(t, "moveRepeatDelay", 0.5);
            catalog.timings_.moveRepeatRate = PositiveNumber(t, "moveRepeatRate", 0.1);
            catalog.timings_.digitalAxisSpeed = float(PositiveNumber(t, "digitalAxisSpeed", 4));
            // Read apart from the other timings because zero is allowed here, while 1 is not.
            double deadZone = t.contains("deadZone") ? t.at("deadZone").get<double>() : 0.1;
            if (!(deadZone >= 0 && deadZone < 1))
                Fail("timings: \"deadZone\" must lie in 0..1");
            catalog.timings_.deadZone = float(deadZone);
        }
        std::set<int> ids;
        std::set<std::string> names;
        for (const auto& a : doc.at("actions")) {
            InputAction action;
            action.name = a.at("name").get<std::string>();
            // The name is read first so that every later error about this action can mention it.
            entry = "action \"" + action.name + "\"";
            action.id = a.at("id").get<int>();
            if (!names.insert(action.name).second)
                Fail("the name is declared twice");
            // Ids must be unique because the id table has one slot for each, and a second action
            // would overwrite the first.
            if (!ids.insert(action.id).second)
                Fail("the id " + std::to_string(action.id) + " is declared twice");
            action.categoryId = catalog.CategoryId(a.at("category").get<std::string>());
            if (action.categoryId < 0)
                Fail("unknown category \"" + a.at("category").get<std::string>() + "\"");
            std::string kind = a.at("kind").get<std::string>();
            if (kind != "button" && kind != "axis")
                Fail("unknown kind \"" + kind + "\"");
            action.kind = kind == "button" ? ActionKind::Button : ActionKind::Axis;
            catalog.actions_.push_back(std::move(action));
        }
        for (const auto& d : doc.at("defaults"))
            catalog.defaults_.push_back(ParseMap(catalog, d, entry));
        // Runs after the last action is added, since the table stores positions in the action
        // list.
        catalog.IndexIds();
    } catch (const Failure& failure) {
        error = source + ": " + entry + ": " + failure.text;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + entry + ": " + e.what();
        return std::nullopt;
    }
    return catalog;
}

std::optional<ActionCatalog> ActionCatalog::Load(const std::filesystem::path& path, std::string& error) {
    // 16 shifted by 20 bits is 16 MiB, the size limit handed to the reader.
    constexpr std::size_t kMaxCatalogBytes = std::size_t(16) << 20;
    std::string reason;
    const std::optional<std::string> text = save::ReadFileOrReason(path, kMaxCatalogBytes, reason);
    if (!text) {
        error = path.string() + ": the file cannot be read: " + reason;
        return std::nullopt;
    }
    return Parse(*text, path.string(), error);
}

int ActionCatalog::CategoryId(std::string_view name) const {
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i] == name)
            return int(i);
    return -1;
}

const InputAction* ActionCatalog::Find(std::string_view name) const {
    for (const InputAction& action : actions_)
        if (action.name == name)
            return &action;
    return nullptr;
}

// The pointer leads into this catalogue's own action list, so it must not outlive that list.
const InputAction* ActionCatalog::FindById(int id) const {
    int index = IndexOf(id);
    return index < 0 ? nullptr : &actions_[index];
}

// Ids 2 and 5, in that order, give a table of six entries: -1, -1, 0, -1, -1, 1. One id outside
// 0..kMaxIndexedId makes it return with the table still empty, which tells IndexOf to search
// instead. With no actions the size is 0, and the search then finds nothing.
void ActionCatalog::IndexIds() {
    indexById_.clear();
    int largest = -1;
    for (const InputAction& action : actions_) {
        if (action.id < 0 || action.id > kMaxIndexedId)
            return;
        largest = std::max(largest, action.id);
    }
    indexById_.assign(size_t(largest + 1), -1);
    for (size_t i = 0; i < actions_.size(); ++i)
        indexById_[size_t(actions_[i].id)] = int(i);
}

// An id beyond the table's end is unknown, because the table reaches up to the largest id.
int ActionCatalog::IndexOf(int actionId) const {
    // Every element map of every enabled map asks this at every poll.
    if (!indexById_.empty())
        return actionId >= 0 && size_t(actionId) < indexById_.size() ? indexById_[size_t(actionId)] : -1;
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].id == actionId)
            return int(i);
    return -1;
}

// Takes a bare list, where Parse takes an object, and reads each item with the same ParseMap. One
// bad map rejects the whole list, and the catalogue itself is unchanged.
std::optional<std::vector<DefaultMap>>
ActionCatalog::ParseMaps(std::string_view text, const std::string& source, std::string& error) const {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = source + ": not a JSON list of maps";
        return std::nullopt;
    }
    std::vector<DefaultMap> maps;
    std::string entry = "maps";
    try {
        for (const auto& d : doc)
            maps.push_back(ParseMap(*this, d, entry));
    } catch (const Failure& failure) {
        error = source + ": " + entry + ": " + failure.text;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + entry + ": " + e.what();
        return std::nullopt;
    }
    return maps;
}

} // namespace engine::input
