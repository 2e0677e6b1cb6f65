/*
 * Reads typed values out of one JSON object of a character file. Each read looks its field up
 * through Find, which also notes the name as read; a missing field answers false and leaves the
 * output as it was, so defaults set beforehand stand. A value of the wrong kind ends in Fail,
 * which throws, and the output is not assigned. After all reads, FirstUnread finds a field nobody
 * asked for. References to nodes and components go through the resolver given at construction.
 */
#include "engine/platformer/CharacterSettings.h"

#include "engine/platformer/FeedbackPlayer.h"
#include "engine/tween/AnimationCurve.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::platformer {

namespace {

// Static, so the reference stays valid after the call; it stands in for null settings.
const nlohmann::json& Empty() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Whole numbers are accepted too. The limit lies just under the largest float, about 3.4e38, so
// the cast cannot give infinity: 1e39 is finite as a double but is refused here.
float Number(const nlohmann::json& value, std::string_view field) {
    if (!value.is_number())
        CharacterSettings::Fail(field, "must be a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 3.0e38)
        CharacterSettings::Fail(field, "must be a finite number");
    return float(number);
}

// The name is looked up in the enum's own name table, so the accepted texts follow the enum.
template <class E>
E EnumByName(const nlohmann::json& value, std::string_view field) {
    if (!value.is_string())
        CharacterSettings::Fail(field, "must be a state name");
    const std::string& name = value.get_ref<const std::string&>();
    std::optional<int32_t> found = EnumInfoOf(E{}).ValueOf(name);
    if (!found)
        CharacterSettings::Fail(field, fmt::format("names an unknown state \"{}\"", name));
    return E(*found);
}

} // namespace

// Null settings count as an object without fields, so every read answers false. The resolver may
// be null, but then any reference field that is present fails.
CharacterSettings::CharacterSettings(const nlohmann::json& settings, CharacterReferenceResolver* resolver)
    : settings_(settings.is_null() ? Empty() : settings), resolver_(resolver) {
    if (!settings_.is_object())
        Fail("settings", "must be an object");
}

// Always throws, and the callers depend on it: they go on after a failed check without a return.
// The field travels separately from the message, which repeats it in quotes, as in "JumpHeight"
// must be a number.
void CharacterSettings::Fail(std::string_view field, std::string_view message) {
    throw CharacterFileError(std::string(field), fmt::format("\"{}\" {}", field, message));
}

// For rules that go beyond the type, such as a range, checked by the caller once the value is
// read.
void CharacterSettings::Require(std::string_view field, bool condition, std::string_view rule) const {
    if (!condition)
        Fail(field, rule);
}

// Marks the field as read, so it must be called only for fields the caller really handles;
// otherwise FirstUnread would no longer report them. The pointer refers into the settings and is
// not a copy.
const nlohmann::json* CharacterSettings::Find(std::string_view field) {
    auto it = settings_.find(field);
    if (it == settings_.end())
        return nullptr;
    read_.emplace(field);
    return &*it;
}

// Meaningful only once every read is done. A misspelled "JumpHieght" is never asked for, so it
// turns up here instead of silently leaving the default. Only top-level names are seen; nested
// objects have to check their own keys.
std::optional<std::string> CharacterSettings::FirstUnread() const {
    for (auto it = settings_.begin(); it != settings_.end(); ++it)
        if (!read_.count(it.key()))
            return it.key();
    return std::nullopt;
}

bool CharacterSettings::Read(std::string_view field, float& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    out = Number(*value, field);
    return true;
}

bool CharacterSettings::Read(std::string_view field, int& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    // Judged by how the number is written: 2 passes, 2.0 does not.
    if (!value->is_number_integer())
        Fail(field, "must be a whole number");
    const int64_t number = value->get<int64_t>();
    // This range fits an int, so the narrowing below keeps the value.
    if (number < -1000000 || number > 1000000)
        Fail(field, "is out of range");
    out = int(number);
    return true;
}

bool CharacterSettings::Read(std::string_view field, bool& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    // 0 and 1 are not taken as booleans.
    if (!value->is_boolean())
        Fail(field, "must be true or false");
    out = value->get<bool>();
    return true;
}

bool CharacterSettings::Read(std::string_view field, std::string& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_string())
        Fail(field, "must be a text");
    out = value->get<std::string>();
    return true;
}

bool CharacterSettings::Read(std::string_view field, Vector2& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    // The exact length is required, so a missing or surplus number is an error and the indexing
    // below stays inside the list.
    if (!value->is_array() || value->size() != 2)
        Fail(field, "must be a list of two numbers");
    out = Vector2(Number((*value)[0], field), Number((*value)[1], field));
    return true;
}

bool CharacterSettings::Read(std::string_view field, Vector3& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_array() || value->size() != 3)
        Fail(field, "must be a list of three numbers");
    out = Vector3(Number((*value)[0], field), Number((*value)[1], field), Number((*value)[2], field));
    return true;
}

bool CharacterSettings::Read(std::string_view field, Color& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_array() || value->size() != 4)
        Fail(field, "must be a list of four numbers (red, green, blue, alpha)");
    // Components are only checked to be finite; they are not limited to 0 to 1.
    out = Color(Number((*value)[0], field), Number((*value)[1], field), Number((*value)[2], field),
                Number((*value)[3], field));
    return true;
}

bool CharacterSettings::Read(std::string_view field, AnimationCurve& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    // An empty list is refused, so a curve read from a file has at least one key.
    if (!value->is_array() || value->empty())
        Fail(field, "must be a list of keys");
    std::vector<Keyframe> keys;
    for (const nlohmann::json& key : *value) {
        // Each key chooses its form by itself, so both lengths may appear in one list. A key of
        // two numbers keeps Keyframe's default tangents.
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            Fail(field, "keys must be [time, value] or [time, value, inTangent, outTangent]");
        Keyframe frame;
        frame.time = Number(key[0], field);
        frame.value = Number(key[1], field);
        if (key.size() == 4) {
            frame.inTangent = Number(key[2], field);
            frame.outTangent = Number(key[3], field);
        }
        keys.push_back(frame);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

// Takes one layer name or a list; a list gives the union, so two names produce a mask with both
// layers. Numbers are refused, and NameToLayer answers below 0 for an unknown name.
LayerMask ReadLayerMask(const nlohmann::json& value, std::string_view field) {
    auto layerOf = [&](const nlohmann::json& name) {
        if (!name.is_string())
            CharacterSettings::Fail(field, "must name layers");
        const int layer = LayerMask::NameToLayer(name.get_ref<const std::string&>());
        if (layer < 0)
            CharacterSettings::Fail(
                field, fmt::format("names an unknown layer \"{}\"", name.get_ref<const std::string&>()));
        return LayerMask::Of(layer);
    };
    if (value.is_string())
        return layerOf(value);
    if (!value.is_array())
        CharacterSettings::Fail(field, "must be a layer name or a list of layer names");
    LayerMask mask;
    for (const nlohmann::json& name : value)
        mask = mask | layerOf(name);
    return mask;
}

bool CharacterSettings::Read(std::string_view field, LayerMask& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    out = ReadLayerMask(*value, field);
    return true;
}

// Three cases differ: a missing field keeps the current player, null removes it, and an object
// makes a new one. An empty object gives a player with its default duration.
bool CharacterSettings::Read(std::string_view field, std::shared_ptr<FeedbackPlayer>& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (value->is_null()) {
        out = nullptr;
        return true;
    }
    if (!value->is_object())
        Fail(field, "must be a feedback object");
    auto player = std::make_shared<FeedbackPlayer>();
    player->name = std::string(field);
    for (auto it = value->begin(); it != value->end(); ++it) {
        // Unknown keys are refused here because FirstUnread does not look inside this object. The
        // error names the nested path, as in "TouchTheGroundFeedbacks.volume".
        if (it.key() != "duration")
            Fail(fmt::format("{}.{}", field, it.key()), "is not a feedback field");
        player->duration = Number(it.value(), fmt::format("{}.duration", field));
        if (player->duration < 0)
            Fail(fmt::format("{}.duration", field), "must not be negative");
    }
    // Handed over only after all keys have passed, so a failed read leaves the old player in
    // place.
    out = std::move(player);
    return true;
}

bool CharacterSettings::Read(std::string_view field, MovementStates& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    out = EnumByName<MovementStates>(*value, field);
    return true;
}

bool CharacterSettings::Read(std::string_view field, CharacterConditions& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    out = EnumByName<CharacterConditions>(*value, field);
    return true;
}

// Answers the position of the name in the list: "Constrain" in Nothing, Constrain, Kill gives 1.
// The match is exact, including case.
bool CharacterSettings::ReadChoice(std::string_view field, int& out,
                                   std::initializer_list<std::string_view> names) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_string())
        Fail(field, "must be a name");
    const std::string& name = value->get_ref<const std::string&>();
    int index = 0;
    for (std::string_view candidate : names) {
        if (candidate == name) {
            out = index;
            return true;
        }
        ++index;
    }
    // Throws, so no return value is needed after it.
    Fail(field, fmt::format("has an unknown value \"{}\"", name));
}

// With a type the object must hold exactly "node" and "type", without one exactly "node"; the size
// test refuses extra keys. contains comes before each index, since indexing a constant JSON object
// by a missing key is undefined.
bool CharacterSettings::ReadReference(std::string_view field, bool withType, Component*& component) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_object() || !value->contains("node") || !(*value)["node"].is_string() ||
        value->size() != (withType ? 2u : 1u) ||
        (withType && !(value->contains("type") && (*value)["type"].is_string())))
        Fail(field, withType ? "must be a reference {\"node\": path, \"type\": name}"
                             : "must be a reference {\"node\": path}");
    const std::string& node = (*value)["node"].get_ref<const std::string&>();
    const std::string type = withType ? (*value)["type"].get<std::string>() : std::string();
    GameObject* object = nullptr;
    // Fails without a resolver too. On success the component is whatever Resolve put there.
    if (!resolver_ || !resolver_->Resolve(node, type, object, component))
        Fail(field, fmt::format("refers to \"{}\"{}, which does not resolve", node,
                                withType ? fmt::format(" ({})", type) : std::string()));
    return true;
}

bool CharacterSettings::Read(std::string_view field, Ref<GameObject>& out) {
    const nlohmann::json* value = Find(field);
    if (!value)
        return false;
    if (!value->is_object() || value->size() != 1 || !value->contains("node") ||
        !(*value)["node"].is_string())
        Fail(field, "must be a reference {\"node\": path}");
    GameObject* object = nullptr;
    Component* component = nullptr;
    const std::string& node = (*value)["node"].get_ref<const std::string&>();
    // The empty type asks for the node alone, not one of its components.
    if (!resolver_ || !resolver_->Resolve(node, "", object, component))
        Fail(field, fmt::format("refers to \"{}\", which does not resolve", node));
    // Resolve can accept a path without handing back an object; the reference then keeps its
    // value, and the field still counts as read.
    if (object)
        out = object;
    return true;
}

} // namespace engine::platformer
