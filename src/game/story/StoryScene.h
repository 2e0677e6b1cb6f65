#pragma once
// What the story components of a level's "scene.json" share: their registration with the key
// references each needs (which the content check looks for in the level file), the reading of their
// fields (a field of the wrong type or out of range leaves the component out with one error naming
// file and field), and the lookup of the scene objects behind a key-reference unit.

#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"
#include "game/flow/level/LevelScene.h"

#include <filesystem>
#include <string>
#include <vector>

class TriggerTarget;
namespace engine {
class ContentReport;
}

class StoryScene {
public:
    StoryScene() = delete;

    // The component under its type, with the keys its level must hold key references for.
    static void Register(const std::string& type, std::vector<std::string> references,
                         LevelScene::ComponentBuilder build);
    static const std::vector<std::string>& References(const std::string& type);
    // Every level below `root` whose "scene.json" names a story component: each reference key the
    // component needs must be the key of a key-reference unit of the level file.
    static void CheckReferences(const std::filesystem::path& root, engine::ContentReport& report);

    // A component's fields (the JSON must outlive it); the first bad one logs its error and the
    // component is left out.
    class Fields {
    public:
        Fields(const LevelScene::Context& context, std::string type, const engine::save::Json& json);
        float Seconds(const char* name, float fallback);
        engine::Vector3 Vector(const char* name, engine::Vector3 fallback);
        std::string Text(const char* name, std::string fallback);
        bool ok() const { return ok_; }

    private:
        void Fail(const char* name, const char* reason);
        std::string file_;
        std::string type_;
        const engine::save::Json& json_;
        bool ok_ = true;
    };

    // The first target of the level's key-reference unit with the key; none, with one error, when
    // the level has no such unit or it links nothing.
    static TriggerTarget* FirstTarget(const LevelScene::Context& context, const std::string& type,
                                      const std::string& key);
    template <class T>
    static T* FirstTargetAs(const LevelScene::Context& context, const std::string& type,
                            const std::string& key) {
        return dynamic_cast<T*>(FirstTarget(context, type, key));
    }
};
