#pragma once
// The hub's flow: it starts as every level scene does, but wakes as the hub (no play-level mode, the
// world clock off, the level key "Nest"); on entry it answers why the hub was entered (the stored
// reason, or one repaired from the validation rows), shows which world entrances are open, turns the
// buildings' "near "/"exit " events into a prompt, and the interact button into a building's action:
// a world entrance loads that world's map.

#include "Drumel.Common/GameEnums.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/hub/HubAnchors.h"
#include "tween/TweenID.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DialogSource;
struct LevelData;
class PlayerButton;
class TriggerTarget;
class VeInputManager;
class ZuriPlayerManager;
namespace engine {
class ContentReport;
class Material;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
} // namespace engine
namespace engine::phys2d {
class BoxCollider2D;
}
namespace engine::services {
class VideoPlayer;
}
namespace engine::ui {
struct RaycastResult;
}

// One validation row: the last level of a world is finished while the feature its end turns on is
// missing.
struct WorldValidateData {
    std::string checkFeatureKey;
    std::string requiredWorldKey;
    std::string requiredLevelKey;
    EnterWorldBaseReason enterWorldBaseReason = EnterWorldBaseReason::None;
};

class WorldBaseGameFlow : public LevelContainerFlow {
public:
    static constexpr const char* FullName = "WorldBaseGameFlow";
    static constexpr const char* NEAR = "near ";
    static constexpr const char* EXIT = "exit ";
    static constexpr const char* WORLD = "W0";
    static constexpr const char* ZURI_SKIN = "zuri skin";
    static constexpr const char* TOAST_SKIN = "toast skin";
    static constexpr const char* SKIN_VENDOR = "skin vendor";
    static constexpr const char* MINI_GAMES = "mini games";
    static constexpr const char* MILK_BOTTLE = "milk bottle";
    static constexpr const char* TV = "tv";
    static constexpr const char* LEVEL_KEY = "Nest";

    static const std::array<const char*, 5> EntranceList;
    static const std::map<EnterWorldBaseReason, std::string>& ENTER_WORLD_REASON_DCIT();
    static const std::vector<WorldValidateData>& WorldValidateDatas();
    static const std::map<std::string, std::string, std::less<>>& BuildingToDialog();

    // Makes the flow the hub scene's "flow" names, and registers the hub's content check; call before
    // level scenes are read.
    static void Register();
    // The buildings of a hub level: each scene-event unit of a building tells "near " and "exit " with
    // one key, every key once and known to `BuildingToDialog`.
    static void CheckBuildings(const LevelData& level, const std::string& file,
                               engine::ContentReport& report);
    // The hub level's scene.json: its "hub" anchors read, one for each building of the level and
    // none for a building the level lacks.
    static void CheckAnchors(const LevelData& level, const std::filesystem::path& sceneFile,
                             engine::ContentReport& report);

    // Where the buildings' looks stand, from the hub level's scene.json; given before the flow wakes.
    HubAnchors anchors;
    // False when the scene gave no anchors that could be read (one error said so): the buildings
    // are then not drawn, and nothing more is reported about them.
    bool haveAnchors = false;
    // The file the anchors came from, for messages.
    std::string anchorsFile = "scene.json";

    // The scene's prompt source; the flow rewrites its key.
    engine::Ref<DialogSource> dialogSource;
    // One per world entrance, W01 to W05; made over the world buttons when the flow wakes.
    std::array<engine::Ref<engine::SpriteRenderer>, 5> entranceRenderers;
    std::array<engine::Ref<engine::Transform>, 5> entrancePortals;
    std::shared_ptr<engine::Material> entranceLockMat;
    std::shared_ptr<engine::Material> entranceUnLockMat;
    // Blend shape 0 is "off", shape 1 the working motion; made beside the milk bottle's button.
    std::array<engine::Ref<engine::SkinnedMeshRenderer>, 3> milkMachineParts;
    // Shape 1 of the first bottle is its fill; the second shows only when full.
    engine::Ref<engine::SkinnedMeshRenderer> milkBottle1;
    engine::Ref<engine::GameObject> milkBottle2;
    // The low end of each part's working motion.
    std::array<float, 3> milkMachinePartsActiveStartValue{0, 80, 0};

    static constexpr const char* ROLLER_ALL_COLLECT_DIALOG = "SP_ROLLER_2";
    static constexpr const char* ROLLER_UNCOLLECT_DIALOG = "SP_ROLLER_1";
    std::string rollerAllCollectDialogKey = ROLLER_ALL_COLLECT_DIALOG;
    std::string rollerUnCollectDialogKey = ROLLER_UNCOLLECT_DIALOG;
    // Where an award gift is placed; made over the home room's spawn when the flow wakes.
    engine::Vector3 spawnGiftAnchor{};
    bool hasGiftAnchor = false;
    std::string showAwardsKey;

    // The TV's player, made when the flow wakes.
    engine::Ref<engine::services::VideoPlayer> videoPlayer;
    static constexpr const char* TV_CLIP = "Misc/ZURI advertisement";
    std::string advertistmentVideoSFXPlay = "Play_intro_advertisement";
    std::string advertistmentVideoSFXStop = "Stop_intro_advertisement";

    std::string currentBuildingKey;
    engine::Ref<TriggerTarget> currentBuildingTriggerTarget;
    std::vector<engine::Ref<engine::phys2d::BoxCollider2D>> worldBuildingColliders;

    void Awake() override;
    void Update() override;

    void OnContainerFlowInit();
    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* triggerTarget);
    void OnDialogTriggerEvent(std::string eventName);
    void OnPlayerAssemble();
    void OnPlayerDisassemble();
    void OnInteractEvent(const std::string& eventName);
    void ShowEnterWorldReasonDialog(EnterWorldBaseReason reason);
    bool CheckRollerAwards(EnterWorldBaseReason reason);
    void ShowOrgRollerEnterReason();
    engine::Task<void> ShowGiftCollectTask(std::string showKey);
    void SetWorldBuildingTriggerState(bool state);
    void SetEntranceMatUnlock(int index, bool state);
    void SetMMPartUnlock(int index, bool state);
    void SetMilkBottleFull(bool state);
    void PlayShowPortal(int index);
    void PlayShowEntrance(engine::Transform* entrance);
    void ProcessClickOnWorldEntrance();
    // Whether a click over these interface hits is the interface's: two or more hits, one of them
    // with a parent not named "Meow" (the touch meow button's parts let the click through).
    static bool ClickBelongsToUi(const std::vector<engine::ui::RaycastResult>& hits);
    // The building key a floor button reports: its first target's enter event without "near "; none
    // for a button without targets, with a missing first target or one that tells no "near ".
    static std::optional<std::string> ButtonKey(const PlayerButton& button);
    void PlayVideo();
    void OnPrepareCompleted();
    // The end of the clip, a cancel or an error: the players, the music and the menus come back.
    void OnVideoEnd();
    // Where a building's button stands, once the flow has woken; none for a key the hub lacks.
    std::optional<engine::Vector3> BuildingPosition(const std::string& key) const;
    // Where a building's look stands; none, with one error naming the building and the file, when
    // the anchors have none for it.
    const HubAnchor* BuildingAnchor(const std::string& key) const;

    // The reason an entry is handled as: the stored one, else the first validation row that is not
    // skipped; a stored value naming no reason reads as none (and is cleared, with one warning).
    static EnterWorldBaseReason ResolveEnterReason();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    struct Building {
        std::string key;
        engine::Ref<PlayerButton> button;
        // The drawn door's rectangle in the world, where a click opens it; empty for other buildings.
        engine::Vector2 min{}, max{};
    };

    static void ClearReason();
    void BuildEntrances();
    void BuildMilkMachine();
    void BuildTV();
    // The looks of the wardrobes, the cabinet and the TV.
    void BuildLooks();
    engine::Task<void> DelayedShowOrgReason();
    void ClickBuilding(const std::string& key);
    bool CatAssembled() const;

    engine::Ref<VeInputManager> input_;
    engine::Ref<ZuriPlayerManager> players_;
    std::vector<Building> buildings_;
    std::array<TweenID, 3> milkPartTweens_;
};
