#pragma once
// What every story component of a level's "scene.json" shares: its registration with the level scene
// and the content check, the look-up of the level's key-reference units by key, and the reading of
// its fields. A component declares the key references it needs; `zuri --check-content` fails a level
// whose file lacks one, naming the level and the key. In play a missing reference is one error and
// the component does without it.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"
#include "game/flow/level/LevelScene.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class KeyReferenceUnit;
class TriggerTarget;
namespace engine {
class ContentReport;
class GameObject;
} // namespace engine

namespace StoryComponents {

// A field of the wrong type or out of range: the component is left out, the level still plays.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a component's fields; a bad field throws FieldError naming the scene file and the field.
class Fields {
public:
    Fields(const engine::save::Json& fields, const LevelScene::Context& context);

    std::string Text(const char* name, std::string fallback) const;
    // Seconds: finite and not negative.
    float Seconds(const char* name, float fallback) const;
    // A number within [min, max].
    float Number(const char* name, float fallback, float min, float max) const;
    std::vector<float> SecondsList(const char* name, std::vector<float> fallback) const;
    // A point of two finite numbers, in level cells.
    engine::Vector2 Point(const char* name, engine::Vector2 fallback) const;
    // A vector [x, y] or [x, y, z] of finite numbers within a million (z 0 when left out).
    engine::Vector3 Vector(const char* name, engine::Vector3 fallback) const;
    bool Has(const char* name) const;

    [[noreturn]] void Fail(const char* name, std::string_view why) const;

private:
    const engine::save::Json& fields_;
    std::string file_;
};

// Registers a story component type: its builder and the key references its level must hold.
void Declare(std::string type, std::vector<std::string> references, LevelScene::ComponentBuilder build);

// A root object of the level scene itself: components are built while the scene wakes, when a plain
// new object would land in whichever scene is active (the loading screen's, on a way from the map).
engine::GameObject* CreateRoot(const LevelScene::Context& context, std::string name);

// Registers every story component and the content check "story"; call before level scenes are read.
void Register();

// The check over the level scenes below `levels`.
void Check(const std::filesystem::path& levels, engine::ContentReport& report);

// The level's key-reference unit of that key, or none with one error naming the level and the key.
KeyReferenceUnit* FindReference(std::string_view key, std::string_view owner);
// The first target of that reference's holder, or none (with the same error when the key is missing).
TriggerTarget* FirstTarget(std::string_view key, std::string_view owner);

} // namespace StoryComponents
