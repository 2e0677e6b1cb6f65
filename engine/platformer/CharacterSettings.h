#pragma once
// What a character file gives one component: its "settings" object, read field by field with type,
// finiteness and name checks. Each read marks its field; the loader refuses fields nobody read. A bad
// value throws CharacterFileError naming the field. References ({"node": path, "type": name}) go
// through a resolver: the description's own when only checking, the built object's when building.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterStates.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class AnimationCurve;
}

namespace engine::platformer {

class FeedbackPlayer;

class CharacterFileError : public std::runtime_error {
public:
    CharacterFileError(std::string field, const std::string& message)
        : std::runtime_error(message), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// Finds what a reference names. `object` and `component` stay null when only checking.
class CharacterReferenceResolver {
public:
    virtual ~CharacterReferenceResolver() = default;
    // False when no node has that path, or (with a type) no component of that type is on it.
    virtual bool Resolve(std::string_view node, std::string_view type, GameObject*& object,
                         Component*& component) = 0;
};

class CharacterSettings {
public:
    // `settings` must be an object (or null for none).
    CharacterSettings(const nlohmann::json& settings, CharacterReferenceResolver* resolver);

    bool Read(std::string_view field, float& out);
    bool Read(std::string_view field, int& out);
    bool Read(std::string_view field, bool& out);
    bool Read(std::string_view field, std::string& out);
    bool Read(std::string_view field, Vector2& out);
    bool Read(std::string_view field, Vector3& out);
    // Red, green, blue, alpha.
    bool Read(std::string_view field, Color& out);
    // A list of keys, each [time, value] or [time, value, inTangent, outTangent]; at least one key.
    bool Read(std::string_view field, AnimationCurve& out);
    // A layer name or a list of layer names.
    bool Read(std::string_view field, LayerMask& out);
    // {"duration": seconds}; makes the player.
    bool Read(std::string_view field, std::shared_ptr<FeedbackPlayer>& out);
    bool Read(std::string_view field, MovementStates& out);
    bool Read(std::string_view field, CharacterConditions& out);
    // A name among `names`; `out` is its index.
    bool ReadChoice(std::string_view field, int& out, std::initializer_list<std::string_view> names);
    // {"node": path} for an object.
    bool Read(std::string_view field, Ref<GameObject>& out);
    // {"node": path, "type": registered name}.
    template <class T>
    bool Read(std::string_view field, Ref<T>& out) {
        Component* component = nullptr;
        if (!ReadReference(field, true, component))
            return false;
        if (component) {
            T* typed = dynamic_cast<T*>(component);
            if (!typed)
                Fail(field, "refers to a component of another class");
            out = typed;
        }
        return true;
    }

    // Checks a read number against a range; the message names the field.
    void Require(std::string_view field, bool condition, std::string_view rule) const;
    [[noreturn]] static void Fail(std::string_view field, std::string_view message);

    // The first field no read asked for, if any.
    std::optional<std::string> FirstUnread() const;
    bool checking() const { return checking_; }

private:
    const nlohmann::json* Find(std::string_view field);
    bool ReadReference(std::string_view field, bool withType, Component*& component);

    const nlohmann::json& settings_;
    CharacterReferenceResolver* resolver_;
    std::set<std::string, std::less<>> read_;
    bool checking_ = false;

public:
    // Set by the loader when no object exists to resolve into.
    void SetChecking(bool value) { checking_ = value; }
};

// Layer names to a mask; throws CharacterFileError naming the field for an unknown name.
LayerMask ReadLayerMask(const nlohmann::json& value, std::string_view field);

} // namespace engine::platformer
