#pragma once
// The authoring loader of a level scene: builds a level of the level library into the scene with its
// tiles, theme and units in their in-game mode, so that the scene holds the units the editor placed.
// A level that is missing or cannot be read stops the load before anything is cleared. Also steps
// through the level names of its folder.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LayerGridManager;
class LdDataControl;
class LdToolControl;
class LevelCustomizer;
struct LevelData;
namespace engine {
class TileMap;
class Texture2D;
class Transform;
} // namespace engine

class LevelContainer : public engine::Behaviour {
public:
    static constexpr engine::Vector2Int kGridSizePerSector{100, 100};
    static constexpr float kSettleDelay = 0.1f;

    std::string folderShortPath;
    std::string levelName;
    engine::Ref<engine::Transform> root;
    // Invoked after loading, in order.
    std::vector<std::function<void()>> postLoadEvents;
    bool optimizeTiles = true;
    engine::Ref<LdDataControl> dataControl;
    engine::Ref<engine::TileMap> mainTilemap;
    engine::Ref<LayerGridManager> layerManager;
    engine::Ref<LdToolControl> ldTool;
    std::shared_ptr<engine::Texture2D> preview;
    // Takes the level's background colour; found in the scene when not set.
    engine::Ref<LevelCustomizer> levelCustomizer;

    // Starts the load without waiting (progress text shown).
    void Load();
    engine::Task<void> LoadAsync();
    engine::Task<void> Load(std::string folder, std::string name, bool showProgressBar);
    // Everything but the 100 ms wait and what follows it; false when the level is missing or cannot
    // be read (then nothing was cleared). The awaitable load runs it, then waits, then `Finish`.
    bool LoadNow(const std::string& folder, const std::string& name, bool showProgressBar);
    void Finish(bool showProgressBar);
    // A level already read, built and finished at once without the settle wait: the bake of a level
    // scene. Leaves the game mode UeLoadLevel, as the load does.
    void LoadAtOnce(const std::shared_ptr<LevelData>& level);

    void Clear();
    std::vector<std::string> GetLevelDropdown();
    void TryReadData();
    void OnLevelNameChanged();
    void SetPreviousOne();
    void SetNextOne();
    void SetLastOne();

private:
    // Everything after the read up to the settle wait.
    void Build(const std::shared_ptr<LevelData>& level, bool showProgressBar);
    void Step(int offset, bool toLast);
};
