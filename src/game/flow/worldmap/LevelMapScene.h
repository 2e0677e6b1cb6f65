#pragma once
// The map scenes: one per map setting's `mapScene`, built from its layout file
// ("content/maps/<name>.json") at "Assets/Scenes/Maps/<name>.scene". A map whose layout does not
// read is left out with one error (loading it then takes the loading sequence's fallback). Also the
// content check of the maps.

#include "game/flow/worldmap/LevelMapLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
class Scene;
} // namespace engine

class LevelMapSetting;

class LevelMapScene {
public:
    LevelMapScene() = delete;

    static constexpr const char* kSceneFolder = "Maps";

    struct Source {
        std::string name;
        LevelMapLayout layout;
        // The resource path of the world's map setting.
        std::string settingPath;
    };
    struct Scan {
        std::vector<Source> maps;
        // "FILE: ITEM: reason" of each map left out.
        std::vector<std::string> errors;
    };

    // Every map setting's map scene whose layout reads, in setting order.
    static Scan ScanContent();
    static void Register(const Source& source);
    // The scene's objects: nodes, lines, the marker, the camera, the menu canvas and the manager.
    static void Build(engine::Scene& scene, const LevelMapLayout& layout,
                      std::shared_ptr<LevelMapSetting> setting);

    static void RegisterChecks();
    static void CheckContent(engine::ContentReport& report);
};
