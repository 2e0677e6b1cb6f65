#pragma once
// What a level scene's optional "scene.json" (beside its "main.zlv") says: the scene's name, its
// keys, the start-up flags, the respawn delay, the world-map node it plays, whether it is a
// placeholder, the hub's anchors, and the components made after the bake (story and boss flows by
// registered type name with their fields). A file that cannot be taken leaves its level's scene out.

#include "engine/save/SaveValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelSceneSettings {
    // A file larger than this is refused before it is parsed.
    static constexpr size_t kMaxFileSize = 256 * 1024;
    static constexpr int kMaxNesting = 32;
    static constexpr const char* kFileName = "scene.json";
    static constexpr const char* kDefaultSceneFolder = "Levels";

    struct Component {
        std::string type;
        // The whole object, "type" included, for the component's own reader.
        engine::save::Json fields;
    };

    std::optional<std::string> scene;
    // The folder of the scene's path, "Assets/Scenes/<sceneFolder>/<name>.scene"; one safe name.
    std::string sceneFolder = kDefaultSceneFolder;
    std::string levelKey;
    std::string extraLevelKey;
    bool playBGM = true;
    bool stopBGM = false;
    bool playTestRecord = true;
    bool forceDirectSpawn = false;
    bool useCameraBoundsOnAwake = true;
    bool playNextLevelOnSkip = true;
    // Seconds from a kill to the respawn.
    float resetDelay = 1.5f;
    std::string world;
    std::string node;
    bool placeholder = false;
    std::vector<Component> components;
    // The registered container flow made instead of the base one; empty for the base.
    std::string flow;
    // The hub's anchors (an array, read by the hub's own flow); null when absent.
    engine::save::Json hub;

    // The tile theme key the level chooses: the first three characters (never part of one) of
    // `extraLevelKey` when it is longer than two characters, else of `levelKey` when that is; none
    // leaves the theme as it is.
    std::optional<std::string> ThemeKey() const;

    // Answers whether a component type name is registered; none takes every name.
    using TypeCheck = std::function<bool(std::string_view type)>;

    // None with `error` as "FILE: FIELD: reason" for text that is not a JSON object, a member of the
    // wrong type (a "hub" that is not an array), an empty scene name, a scene folder that is no safe
    // folder name, a non-finite or negative delay, or a component that is not an object with a registered
    // "type". Each unknown member adds one "FILE: FIELD: unknown member" to `warnings`.
    static std::optional<LevelSceneSettings> Parse(std::string_view text, const std::string& file,
                                                   const TypeCheck& known, std::string& error,
                                                   std::vector<std::string>& warnings);
};
