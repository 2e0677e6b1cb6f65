#pragma once
// A character file (content/characters/*.json): one versioned description of a character's whole
// object (tag, layer, collider, body, controller, character, root components and child nodes with
// their ordered components, the additional ability nodes), read and checked completely before any
// object exists, then registered as the template "Characters/<name>" that builds it.
//
// A file is refused, with one error naming it, the component and the field, when it does not parse,
// has another major version, names an unknown type, field, layer or state, holds a value of the wrong
// type or a non-finite one, a reference that does not resolve, or a value out of range. A refused
// file registers no template.

#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterStates.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::platformer {

struct CharacterComponentDescription {
    // Where it stands in the file, for messages: "controller", "components[2]", "nodes[0].components[1]".
    std::string where;
    std::string type;
    nlohmann::json settings;
    std::optional<bool> permitted;
    std::vector<MovementStates> blockingMovementStates;
    std::vector<CharacterConditions> blockingConditionStates;
    nlohmann::json startFeedbacks;
    nlohmann::json stopFeedbacks;
};

struct CharacterNodeDescription {
    std::string name;
    // The parent's path below the root ("" for the root).
    std::string parent;
    bool active = true;
    std::vector<CharacterComponentDescription> components;

    std::string path() const { return parent.empty() ? name : parent + "/" + name; }
};

struct CharacterDescription {
    static constexpr int kVersion = 1;
    static constexpr const char* kFolder = "characters";
    static constexpr const char* kTemplateFolder = "Characters/";

    std::string file;
    int version = kVersion;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Vector2 colliderSize{1, 1};
    Vector2 colliderOffset;
    std::string body = "Kinematic";
    CharacterComponentDescription controller;
    CharacterComponentDescription character;
    std::vector<CharacterComponentDescription> components;
    std::vector<CharacterNodeDescription> nodes;
    std::vector<std::string> additionalAbilityNodes;

    std::string templatePath() const { return kTemplateFolder + name; }

    // The description, or none with `error` set to the message (file, component and field).
    static std::optional<CharacterDescription> Parse(std::string_view text, std::string_view file,
                                                     std::string& error);
    // Fills a fresh object with everything the description holds; components are configured after
    // every object and component exists, so references resolve.
    void Build(GameObject& root) const;
};

class CharacterFile {
public:
    // Reads one file below the content folder ("characters/cat.json") and registers its template;
    // false with one logged error when it is refused.
    static bool Register(std::string_view relative);
    // Every "*.json" of content/characters, in name order; answers how many were registered.
    static int RegisterAll();
};

} // namespace engine::platformer
