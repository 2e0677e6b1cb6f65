/*
 * Runs the hub level: it draws the buildings at their anchors, shows their prompts, opens what the
 * player picks and plays the story step stored as the enter reason. Awake builds the objects, then
 * OnContainerFlowInit sets them from the progress record and turns the reason into a dialog, an
 * award or the finished state. Trigger events keep currentBuildingKey, which Update passes to
 * OnInteractEvent on a press; clicks on open entrances reach the same method through
 * ClickBuilding. Dialog events come back to open the next entrance or to hand out a gift.
 */
#include "game/hub/WorldBaseGameFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/flow/level/LevelScene.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/SceneEventTrigger.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/hub/HubContentCheck.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/services/GameProgress.h"
#include "game/services/LevelTimer.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriSFX.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using R = EnterWorldBaseReason;

// The position in this list is the index of the world's door and portal, and the one the dialog
// events use: "W03" is index 2 in entranceRenderers, in entrancePortals and in
// OnDialogTriggerEvent. A changed order here needs the same change there.
const std::array<const char*, 5> WorldBaseGameFlow::EntranceList{"W01", "W02", "W03", "W04", "W05"};

// Reasons listed here are answered with a dialog on arrival. Finish_W05 and the two roller ends
// have no entry on purpose of the flow: OnContainerFlowInit handles them in branches of their own,
// which it reaches only when this lookup fails.
const std::map<EnterWorldBaseReason, std::string>& WorldBaseGameFlow::ENTER_WORLD_REASON_DCIT() {
    static const std::map<EnterWorldBaseReason, std::string> table{
        {R::FirstTime, "B00_R01"},     {R::Finish_W01, "B00_R02"}, {R::Finish_W02, "B00_R03"},
        {R::Finish_W03, "B00_R04"},    {R::Finish_W04, "B00_R05"}, {R::SkinHint, "B00_R10"},
        {R::MiniGamesHint, "B00_R11"},
    };
    return table;
}

// Each row holds the feature that the step unlocks, the world and level that must be finished for
// it, and the reason that results. ResolveEnterReason takes the first row whose feature is still
// off and whose level is finished, so the rows stay in story order.
const std::vector<WorldValidateData>& WorldBaseGameFlow::WorldValidateDatas() {
    static const std::vector<WorldValidateData> rows{
        {"W02", "W01", "L24", R::Finish_W01},
        {"W03", "W02", "L38", R::Finish_W02},
        {"W04", "W03", "L27", R::Finish_W03},
        {"W05", "W04", "L28", R::Finish_W04},
        {"Finish Main Game", "W05", "L26", R::Finish_W05},
    };
    return rows;
}

// The keys are what follows "near " in the level's enter events. OnTriggerTargetEvent gives up on
// a key that has no row here, so such a building shows no prompt and does not become the current
// one; the content check reports it.
const std::map<std::string, std::string, std::less<>>& WorldBaseGameFlow::BuildingToDialog() {
    static const std::map<std::string, std::string, std::less<>> table{
        {ZURI_SKIN, "enter building kitty skin"},
        {TOAST_SKIN, "enter building toast skin"},
        {SKIN_VENDOR, "enter building skin vendor"},
        {MINI_GAMES, "enter building mini game"},
        {TV, "enter building TV"},
        {MILK_BOTTLE, "drink milk"},
        {"W01", "enter building W01"},
        {"W02", "enter building W02"},
        {"W03", "enter building W03"},
        {"W04", "enter building W04"},
        {"W05", "enter building W05"},
    };
    return table;
}

namespace {

// The progress record keeps the reason as a plain integer, so it is matched against the
// enumerators before it is used as one. A new reason must be added here too, or ResolveEnterReason
// clears it as unknown.
bool IsKnownReason(int32_t value) {
    switch (static_cast<R>(value)) {
    case R::None:
    case R::FirstTime:
    case R::Finish_W01:
    case R::Finish_W02:
    case R::Finish_W03:
    case R::Finish_W04:
    case R::Finish_W05:
    case R::RollerEnd_W01:
    case R::RollerEnd_W04:
    case R::SkinHint:
    case R::MiniGamesHint:
        return true;
    }
    return false;
}

constexpr engine::Color kDoorShut{0.35f, 0.2f, 0.22f, 1};
constexpr engine::Color kDoorOpen{0.3f, 0.55f, 0.85f, 1};
constexpr engine::Color kPortal{0.75f, 0.9f, 1.0f, 1};
constexpr engine::Color kKittyWardrobe{0.55f, 0.36f, 0.26f, 1};
constexpr engine::Color kToastWardrobe{0.82f, 0.62f, 0.32f, 1};
constexpr engine::Color kCabinet{0.36f, 0.3f, 0.62f, 1};
constexpr engine::Color kTelevision{0.16f, 0.17f, 0.22f, 1};
constexpr engine::Color kStand{0.42f, 0.44f, 0.5f, 1};

// The entrance index of a world key, W01 to W05.
std::optional<int> EntranceIndex(const std::string& key) {
    for (size_t i = 0; i < WorldBaseGameFlow::EntranceList.size(); ++i)
        if (key == WorldBaseGameFlow::EntranceList[i])
            return static_cast<int>(i);
    return std::nullopt;
}

// The name without its leading "near " or "exit ".
std::string BuildingKey(const std::string& eventName) {
    // "near W02" loses its first five characters and leaves "W02". Five characters or fewer give
    // an empty key, which also keeps substr within the string.
    return eventName.size() > 5 ? eventName.substr(5) : std::string();
}

} // namespace

// Reads the building key from the button's first target only. A button with no target, with
// another kind of target or without a "near" enter event is no building and gives nullopt;
// haveTarget has to come before front().
std::optional<std::string> WorldBaseGameFlow::ButtonKey(const PlayerButton& button) {
    if (!button.haveTarget())
        return std::nullopt;
    auto* events = dynamic_cast<SceneEventTrigger*>(button.targets->front().Get());
    if (!events || events->enterEvent.find(NEAR) == std::string::npos)
        return std::nullopt;
    return events->enterEvent.size() > 5 ? events->enterEvent.substr(5) : std::string();
}

// Registers the factory that makes the flow for a level scene and the "hub" content check that
// tests the level and its anchors without running the flow.
void WorldBaseGameFlow::Register() {
    LevelScene::RegisterFlow(FullName, [](LevelScene::Context& context) -> LevelContainerFlow* {
        auto* flow = engine::GameObject::Create("World Base Flow")->AddComponent<WorldBaseGameFlow>();
        // Without a source, or with anchors that do not parse, haveAnchors is not set here. The
        // error is logged once at this point, and BuildingAnchor then stays quiet instead of
        // repeating it for each building.
        if (context.source) {
            flow->anchorsFile =
                (context.source->levelFile.parent_path() / LevelSceneSettings::kFileName).generic_string();
            std::string error;
            if (context.source->settings.hub.is_null())
                engine::Log::Error("World Base: \"{}\" has no \"hub\" anchors; the buildings are not drawn",
                                   flow->anchorsFile);
            else if (auto anchors =
                         HubAnchors::Parse(context.source->settings.hub, flow->anchorsFile, error)) {
                flow->anchors = std::move(*anchors);
                flow->haveAnchors = true;
            } else
                engine::Log::Error("World Base: {}; the buildings are not drawn", error);
        }
        // One prompt source serves all the buildings: OnTriggerTargetEvent and ClickBuilding only
        // change its key before they dispatch it.
        auto* prompt = engine::GameObject::Create("Building Prompt")->AddComponent<DialogSource>();
        prompt->type = DialogType::Hint;
        prompt->inputControlContinue = true;
        flow->dialogSource = prompt;
        return flow;
    });
    engine::ContentCheck::Register("hub", [](engine::ContentReport& report) {
        const std::filesystem::path file = engine::Resources::ContentPath("levels") / "Hub/Base/main.zlv";
        std::string reason;
        std::shared_ptr<LevelData> level;
        // A missing file, a failed read and a thrown exception all end with level null and a text
        // in reason, so one report below covers them. The further checks need the level and are
        // left out then.
        try {
            if (auto bytes =
                    engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, file.string()))
                level = LevelData::ReadFile(*bytes, file.string(), reason);
            else
                reason = "no such file";
        } catch (const std::exception& error) {
            reason = error.what();
        }
        if (!level) {
            report.AddProblem(file.string(), "(file)", reason);
            return;
        }
        CheckBuildings(*level, file.string(), report);
        CheckAnchors(*level, file.parent_path() / LevelSceneSettings::kFileName, report);
        HubContentCheck::CheckAll(report);
    });
}

// Checks what the trigger handling relies on. A trigger with the enter event "near W02" needs the
// exit event "exit W02", a row for "W02" in BuildingToDialog and a key that no earlier trigger has
// used.
void WorldBaseGameFlow::CheckBuildings(const LevelData& level, const std::string& file,
                                       engine::ContentReport& report) {
    std::set<std::string> seen;
    for (const UnitData& record : level.unitDataList) {
        if (record.type != UnitType::SceneEventTrigger || !record.stringDict)
            continue;
        const auto& strings = *record.stringDict;
        auto enter = strings.find("enter event key");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (enter == strings.end() || enter->second.rfind(NEAR, 0) != 0)
            continue;
        const std::string item = fmt::format("unit {}", record.uid);
        const std::string key = BuildingKey(enter->second);
        auto exit = strings.find("exit event key");
        if (exit == strings.end() || exit->second != EXIT + key)
            report.AddProblem(file, item,
                              fmt::format("the building \"{}\" has no exit event \"{}{}\"", key, EXIT, key));
        if (!BuildingToDialog().count(key))
            report.AddProblem(file, item, fmt::format("the building key \"{}\" has no prompt", key));
        // Two buildings with one key could not be told apart: currentBuildingKey holds only the
        // text, and BuildingPosition stops at the first match.
        if (!seen.insert(key).second)
            report.AddProblem(file, item, fmt::format("the building key \"{}\" is used twice", key));
    }
}

// Reads the scene settings and compares them with the level in both directions: a building without
// an anchor would not be drawn, and an anchor without a building has no use. Each early return
// reports its own problem, because the next step needs the result of the one before.
void WorldBaseGameFlow::CheckAnchors(const LevelData& level, const std::filesystem::path& sceneFile,
                                     engine::ContentReport& report) {
    const std::string file = sceneFile.string();
    const auto text = engine::save::ReadFileLimited(sceneFile, LevelSceneSettings::kMaxFileSize, file);
    if (!text) {
        report.AddProblem(file, "(file)", "no such file");
        return;
    }
    std::string error;
    std::vector<std::string> warnings;
    auto settings = LevelSceneSettings::Parse(*text, file, nullptr, error, warnings);
    if (!settings) {
        report.AddProblem(file, "(file)", error);
        return;
    }
    if (settings->hub.is_null()) {
        report.AddProblem(file, "hub", "the hub's anchors are missing");
        return;
    }
    auto anchors = HubAnchors::Parse(settings->hub, file, error);
    if (!anchors) {
        // "FILE: FIELD: reason": the field names the item.
        const std::string rest = error.substr(std::min(error.size(), file.size() + 2));
        // If the file name has 20 characters, the first 22 have been dropped with the ": " after
        // it. A rest of "hub: bad size" then splits into the item "hub" and the reason "bad size";
        // with no colon left, the whole rest is reported under "hub".
        const size_t colon = rest.find(": ");
        report.AddProblem(file, colon == std::string::npos ? "hub" : rest.substr(0, colon),
                          colon == std::string::npos ? rest : rest.substr(colon + 2));
        return;
    }
    // A set, so that a key used by two triggers is compared with the anchors once; CheckBuildings
    // already reports the repetition.
    std::set<std::string> buildings;
    for (const UnitData& record : level.unitDataList) {
        if (record.type != UnitType::SceneEventTrigger || !record.stringDict)
            continue;
        auto enter = record.stringDict->find("enter event key");
        if (enter != record.stringDict->end() && enter->second.rfind(NEAR, 0) == 0)
            buildings.insert(BuildingKey(enter->second));
    }
    for (const std::string& key : buildings)
        if (!anchors->Find(key))
            report.AddProblem(file, "hub", fmt::format("the building \"{}\" has no anchor", key));
    for (const HubAnchor& anchor : anchors->anchors)
        if (!buildings.count(anchor.building))
            report.AddProblem(
                file, "hub",
                fmt::format("the anchor of \"{}\" names no building of the level", anchor.building));
}

const engine::ListenerTable& WorldBaseGameFlow::Listeners() const {
    using F = WorldBaseGameFlow;
    // Built on the first call and shared by later ones, which works because the entries name
    // member functions and not one object.
    static const engine::ListenerTable table{
        engine::On<&F::OnContainerFlowInit>("OnContainerFlowInit", {GameEvent::ContainerFlowInit}),
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnDialogTriggerEvent>("OnDialogTriggerEvent", {GameEvent::DialogTriggerEvent}),
        engine::On<&F::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::PlayerAssemble}),
        engine::On<&F::OnPlayerDisassemble>("OnPlayerDisassemble", {GameEvent::PlayerDisassemble}),
    };
    return table;
}

void WorldBaseGameFlow::Awake() {
    ListenerAwake();
    GameLauncher::GameMode = GameMode::WorldBase;
    GameStats::UpdateFPS();
    input_ = VeInputManager::GetInstance();
    LevelTimer::IsWorldTimeOn = false;
    LevelContainerFlow::LevelKey = LEVEL_KEY;
    SlowMotion::AllowInputA11ySlowMotion = true;
    players_ = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    // The buttons are units of the level file: the bake has made them by now.
    worldBuildingColliders.clear();
    // Their colliders are kept so that SetWorldBuildingTriggerState can switch the building
    // triggers together when the pair joins or parts.
    for (PlayerButtonUnit* button : engine::GameObject::FindObjectsOfType<PlayerButtonUnit>(true))
        if (button->mainCollider)
            worldBuildingColliders.push_back(button->mainCollider);
    // This comes before BuildLooks, which searches the buildings_ list that is filled here.
    BuildEntrances();
    BuildLooks();
    BuildMilkMachine();
    BuildTV();
    // The gift's place is fixed now, from where the cat starts: a cat at (3, 1) gives (5, 3),
    // however far it walks later. Without a cat hasGiftAnchor is not set, and ShowGiftCollectTask
    // logs an error instead of placing the gift.
    if (ZuriPlayerManager* players = players_.Get())
        if (PlayerZuri* cat = players->playerZuri()) {
            const engine::Vector3 at = cat->transform()->position();
            spawnGiftAnchor = {at.x + 2, at.y + 2, 0};
            hasGiftAnchor = true;
        }
}

// The way on when the award dialog ends without a gift: after a short wait, the world's end that
// was held back gets its own dialog.
engine::Task<void> WorldBaseGameFlow::DelayedShowOrgReason() {
    co_await GameUtil::TaskDelay(this, 0.3f);
    ShowOrgRollerEnterReason();
}

// Fills buildings_ with the buttons that have a key, and adds a door and a portal for those that
// are worlds with an anchor. Buttons without a door are listed too, because BuildLooks and
// BuildingPosition look for them there. The doors start with the lock material and are set from
// the progress in OnContainerFlowInit.
void WorldBaseGameFlow::BuildEntrances() {
    entranceLockMat = GadgetLook::PlainMaterial("Entrance Lock", kDoorShut);
    entranceUnLockMat = GadgetLook::PlainMaterial("Entrance Unlock", kDoorOpen);
    const auto portalMat = GadgetLook::PlainMaterial("Entrance Portal", kPortal);
    buildings_.clear();
    for (PlayerButton* button : engine::GameObject::FindObjectsOfType<PlayerButton>(true)) {
        std::optional<std::string> key = ButtonKey(*button);
        if (!key)
            continue;
        Building building{*key, button};
        std::optional<int> index = EntranceIndex(*key);
        // A key outside W01 to W05 has no index and so asks for no anchor here. An index that
        // already has a door is passed over, so a second button with the same key neither draws
        // another door nor replaces the first.
        const HubAnchor* anchor = index && !entranceRenderers[*index] ? BuildingAnchor(*key) : nullptr;
        // The anchor's point is the middle of the bottom edge. A point of (10, 0) with a size of 4
        // by 6 puts the centre at (10, 3).
        if (anchor) {
            // Behind the characters.
            const engine::Vector3 centre{anchor->at.x, anchor->at.y + anchor->size.y / 2, 1};
            engine::GameObject* door = engine::GameObject::Create(fmt::format("Entrance {}", *key));
            door->transform()->SetPosition(centre);
            door->transform()->SetLocalScale({anchor->size.x, anchor->size.y, 1});
            auto* look = door->AddComponent<engine::SpriteRenderer>();
            look->SetSharedMaterial(entranceLockMat);
            // Behind the characters and the buttons.
            look->sortingOrder = -10;
            // The portal is an object of its own and not a child of the door, so the door's scale
            // does not stretch it. Its size is set on the sprite, which leaves the scale free for
            // PlayShowPortal to animate from zero to one.
            engine::GameObject* portal = engine::GameObject::Create("Portal");
            portal->transform()->SetPosition({centre.x, centre.y, 0.5f});
            portal->transform()->SetLocalScale(engine::Vector3::zero());
            auto* glow = portal->AddComponent<engine::SpriteRenderer>();
            glow->SetSharedMaterial(portalMat);
            glow->size = {0.6f, 0.8f};
            glow->sortingOrder = -9;
            portal->SetActive(false);
            entranceRenderers[*index] = look;
            entrancePortals[*index] = portal->transform();
            // This rectangle is what ProcessClickOnWorldEntrance tests, so only a drawn door can
            // be clicked by its area.
            building.min = anchor->Min();
            building.max = anchor->Max();
        }
        buildings_.push_back(std::move(building));
    }
}

// Draws the machine, its stand and the two bottles in their places around one anchor. Without that
// anchor nothing is made, and SetMMPartUnlock and SetMilkBottleFull later find empty references
// and do nothing.
void WorldBaseGameFlow::BuildMilkMachine() {
    const HubAnchor* stand = BuildingAnchor(MILK_BOTTLE);
    if (!stand)
        return;
    const engine::Vector3 base{stand->at.x, stand->at.y, 0};
    const auto milk = GadgetLook::PlainMaterial("Milk", engine::Color(0.95f, 0.95f, 0.9f, 1));
    const auto machine = GadgetLook::PlainMaterial("Milk Machine", engine::Color(0.55f, 0.6f, 0.7f, 1));
    // The parts and the first bottle are skinned meshes because their state is shown through blend
    // shape weights, which SetMMPartUnlock and SetMilkBottleFull set.
    const auto part = [&](const std::string& name, engine::Vector3 place,
                          const std::shared_ptr<engine::Material>& look) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(place);
        auto* mesh = object->AddComponent<engine::SkinnedMeshRenderer>();
        mesh->SetSharedMaterial(look);
        mesh->sortingOrder = -10;
        return mesh;
    };
    const float floor = base.y;
    // The stand under the machine and the bottles, its extent the anchor's.
    engine::GameObject* table = engine::GameObject::Create("Milk Stand");
    // The stand is 1 high, so raising its centre by 0.5 puts its lower edge on the anchor's line.
    // The greater depth and lower sorting order keep it behind the machine.
    table->transform()->SetPosition({base.x, floor + 0.5f, 1.5f});
    auto* tableLook = table->AddComponent<engine::SpriteRenderer>();
    tableLook->SetSharedMaterial(GadgetLook::PlainMaterial("Milk Stand", kStand));
    tableLook->size = {stand->size.x, 1};
    tableLook->sortingOrder = -11;
    // The parts stand 1.2 apart, starting 3.5 to the left of the anchor: with base.x at 0, indices
    // 0, 1 and 2 are at -3.5, -2.3 and -1.1.
    for (size_t i = 0; i < milkMachineParts.size(); ++i)
        milkMachineParts[i] = part(fmt::format("Milk Machine Part {}", i),
                                   {base.x - 3.5f + static_cast<float>(i) * 1.2f, floor + 2.5f, 1}, machine);
    milkBottle1 = part("Milk Bottle 1", {base.x + 0.5f, floor + 2, 1}, milk);
    engine::GameObject* second = engine::GameObject::Create("Milk Bottle 2");
    second->transform()->SetPosition({base.x + 1.7f, floor + 2, 1});
    auto* look = second->AddComponent<engine::SpriteRenderer>();
    look->SetSharedMaterial(milk);
    look->size = {0.8f, 1.2f};
    look->sortingOrder = -10;
    // The second bottle has no fill level. It is either hidden or shown, and SetMilkBottleFull
    // shows it together with the first one's full weight.
    second->SetActive(false);
    milkBottle2 = second;
    // Whether the bottles show full, as drawn: the first one's fill and the second one shown.
    const engine::Ref<engine::SkinnedMeshRenderer> first = milkBottle1;
    const engine::Ref<engine::GameObject> other = second;
    engine::PlayTrace::AddWatch("milk", engine::Ref<engine::Object>(this),
                                [first, other]() -> std::optional<std::string> {
                                    const engine::SkinnedMeshRenderer* bottle = first.Get();
                                    const engine::GameObject* shown = other.Get();
                                    if (!bottle || !shown)
                                        return std::nullopt;
                                    // Both signs must agree before the watch says full or empty. A
                                    // weight of 100 with the second bottle hidden is given as a
                                    // number, so a half-applied change shows in the trace.
                                    const float fill = bottle->GetBlendShapeWeight(1);
                                    if (fill >= 100 && shown->activeSelf())
                                        return "bottles full";
                                    if (fill <= 0 && !shown->activeSelf())
                                        return "bottles empty";
                                    return "bottles fill " + engine::PlayTrace::Number(fill) +
                                           (shown->activeSelf() ? " second shown" : "");
                                });
}

// Finds a building's anchor, or returns null for a building that is then not drawn. The error is
// logged only when the anchors were loaded, since their absence as a whole has been logged by the
// factory.
const HubAnchor* WorldBaseGameFlow::BuildingAnchor(const std::string& key) const {
    const HubAnchor* anchor = anchors.Find(key);
    if (!anchor && haveAnchors)
        engine::Log::Error("World Base: the anchors of \"{}\" have no building \"{}\"; it is not drawn",
                           anchorsFile, key);
    return anchor;
}

// Draws the buildings that are neither world entrances nor the milk machine. They have a fixed
// look, so no reference to them is kept.
void WorldBaseGameFlow::BuildLooks() {
    struct Look {
        const char* key;
        const char* name;
        engine::Color color;
    };
    static const Look kLooks[] = {
        {ZURI_SKIN, "Kitty Wardrobe", kKittyWardrobe},
        {TOAST_SKIN, "Toast Wardrobe", kToastWardrobe},
        {MINI_GAMES, "Mini Games Cabinet", kCabinet},
        {TV, "TV", kTelevision},
    };
    for (const Look& look : kLooks) {
        const bool present = std::any_of(buildings_.begin(), buildings_.end(),
                                         [&](const Building& building) { return building.key == look.key; });
        // The anchor is asked for only when the level has the building; otherwise a level without
        // a TV would log an error about its missing anchor.
        const HubAnchor* anchor = present ? BuildingAnchor(look.key) : nullptr;
        if (!anchor)
            continue;
        engine::GameObject* object = engine::GameObject::Create(look.name);
        object->transform()->SetPosition({anchor->at.x, anchor->at.y + anchor->size.y / 2, 1});
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->SetSharedMaterial(GadgetLook::PlainMaterial(look.name, look.color));
        sprite->size = anchor->size;
        sprite->sortingOrder = -10;
    }
}

// Makes the player once and leaves it inactive until PlayVideo. The three callbacks hold a
// reference to the flow, so an event that arrives after the flow is gone does not reach it.
void WorldBaseGameFlow::BuildTV() {
    if (videoPlayer)
        return;
    engine::GameObject* tv = engine::GameObject::Create("TV Video Player");
    auto* player = tv->AddComponent<engine::services::VideoPlayer>();
    engine::Ref<WorldBaseGameFlow> self(this);
    player->prepareCompleted.Add([self] {
        if (WorldBaseGameFlow* flow = self.Get())
            flow->OnPrepareCompleted();
    });
    player->loopPointReached.Add([self] {
        if (WorldBaseGameFlow* flow = self.Get())
            flow->OnVideoEnd();
    });
    // An error ends like a finished video, because OnVideoEnd is what brings back the input, the
    // music and the in-game UI.
    player->errorReceived.Add([self](const std::string& why) {
        engine::Log::Error("Video Player Error: {}", why);
        if (WorldBaseGameFlow* flow = self.Get())
            flow->OnVideoEnd();
    });
    videoPlayer = player;
    tv->SetActive(false);
}

// Starts the clip in two steps: Prepare is asked here, and playback begins in OnPrepareCompleted
// when the player reports back. The object is switched on first, since both BuildTV and OnVideoEnd
// leave it inactive.
void WorldBaseGameFlow::PlayVideo() {
    engine::services::VideoPlayer* player = videoPlayer.Get();
    if (!player)
        return;
    player->gameObject()->SetActive(true);
    // An already prepared player is not asked again, so the completion step is called directly.
    if (player->isPrepared()) {
        OnPrepareCompleted();
        return;
    }
    player->SetClip(TV_CLIP);
    player->Prepare();
}

// Plays the clip and takes the input, the music and the in-game UI away from the hub for as long
// as it runs. OnVideoEnd gives each of them back, so a step added here needs its counterpart
// there.
void WorldBaseGameFlow::OnPrepareCompleted() {
    engine::services::VideoPlayer* player = videoPlayer.Get();
    if (!player)
        return;
    engine::Log::Info("On Video Prepare Completed");
    player->Play();
    VeskSFXUtil::PlaySFX(this, advertistmentVideoSFXPlay);
    if (VeInputManager* input = input_.Get())
        input->DeActive();
    ZuriSoundManager::StopBGM();
    InGameUIManager::ListenToInput = false;
    GameUtil::Dispatch(this, GameEvent::ClearEmoji);
}

// Reached from the clip's end, from a player error and from the cancel button in Update. The input
// and the music are restored before the player is looked up, so they return even when it no longer
// exists. HideBuildingUI answers the ShowBuildingUI that OnInteractEvent sent for the TV.
void WorldBaseGameFlow::OnVideoEnd() {
    if (VeInputManager* input = input_.Get())
        input->Active();
    ZuriSoundManager::PlayWorldBaseBGM();
    InGameUIManager::ListenToInput = true;
    VeskSFXUtil::PlaySFX(this, advertistmentVideoSFXStop);
    if (engine::services::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
        player->gameObject()->SetActive(false);
    }
    GameUtil::Dispatch(this, GameEvent::HideBuildingUI);
}

// Shape 0 is the locked look: weight 100 when locked, 0 when unlocked. An unlocked part also moves
// shape 1 back and forth between its own start value and 100, so a start value of 40 swings from
// 40 to 100 and back. An index out of range or a part that was not built is ignored.
void WorldBaseGameFlow::SetMMPartUnlock(int index, bool state) {
    if (index < 0 || index >= static_cast<int>(milkMachineParts.size()))
        return;
    engine::SkinnedMeshRenderer* mesh = milkMachineParts[index].Get();
    if (!mesh)
        return;
    mesh->SetBlendShapeWeight(0, state ? 0 : 100);
    if (!state)
        return;
    // The motion goes on after this call returns, so its update looks the mesh up through a
    // reference each time.
    engine::Ref<engine::SkinnedMeshRenderer> target = mesh;
    // One motion per part: a second unlock replaces the first.
    TweenExt::setTweenId(TweenExt::Tween(this, milkMachinePartsActiveStartValue[index], 100)
                             .SetTime(0.3f)
                             .SetLoopPingPong()
                             .SetOnUpdate([target](float weight) {
                                 if (engine::SkinnedMeshRenderer* part = target.Get())
                                     part->SetBlendShapeWeight(1, weight);
                             }),
                         milkPartTweens_[index]);
}

void WorldBaseGameFlow::SetMilkBottleFull(bool state) {
    if (engine::GameObject* second = milkBottle2.Get())
        second->SetActive(state);
    if (engine::SkinnedMeshRenderer* first = milkBottle1.Get())
        first->SetBlendShapeWeight(1, state ? 100 : 0);
}

// Puts a door and its portal into their final state at once, without motion. The two are tested
// one by one, because a world without an anchor has neither.
void WorldBaseGameFlow::SetEntranceMatUnlock(int index, bool state) {
    if (index < 0 || index >= static_cast<int>(entranceRenderers.size()))
        return;
    if (engine::SpriteRenderer* look = entranceRenderers[index].Get())
        look->SetSharedMaterial(state ? entranceUnLockMat : entranceLockMat);
    if (engine::Transform* portal = entrancePortals[index].Get()) {
        portal->gameObject()->SetActive(state);
        portal->SetLocalScale(state ? engine::Vector3::one() : engine::Vector3::zero());
    }
}

// Grows the portal from nothing with an elastic swing past its full size. The scale is set to zero
// first, since SetEntranceMatUnlock may just have set it to one.
void WorldBaseGameFlow::PlayShowPortal(int index) {
    if (index < 0 || index >= static_cast<int>(entrancePortals.size()))
        return;
    engine::Transform* portal = entrancePortals[index].Get();
    if (!portal)
        return;
    portal->gameObject()->SetActive(true);
    portal->SetLocalScale(engine::Vector3::zero());
    TweenExt::TweenScale(portal, engine::Vector3::one(), 1)
        .SetEase(engine::Easing::OutElastic)
        .SetOvershoot(2.2f);
}

void WorldBaseGameFlow::PlayShowEntrance(engine::Transform* entrance) {
    if (!entrance)
        return;
    entrance->gameObject()->SetActive(true);
    entrance->SetLocalScale(engine::Vector3::zero());
    TweenExt::TweenScale(entrance, engine::Vector3::one(), 1)
        .SetEase(engine::Easing::OutElastic)
        .SetOvershoot(2.8f);
}

// Decides why the player has come to the hub. A stored reason wins; only when there is none is the
// progress searched for a finished world whose reward is still off.
EnterWorldBaseReason WorldBaseGameFlow::ResolveEnterReason() {
    GameProgressData* record = GameProgress::ProgressData();
    if (!record)
        return R::None;
    // The unknown value is cleared as well as ignored, so the same warning does not come back on
    // the next visit.
    if (!IsKnownReason(record->enterWorldBaseReason)) {
        engine::Log::Warning("World Base: the stored enter reason {} names no reason; taken as None",
                             record->enterWorldBaseReason);
        ClearReason();
        return R::None;
    }
    const R stored = static_cast<R>(record->enterWorldBaseReason);
    if (stored != R::None)
        return stored;
    // With "W02" on, "W03" off and level L38 of W02 finished, the first row is passed over because
    // its feature is on, and the second returns Finish_W02.
    for (const WorldValidateData& row : WorldValidateDatas()) {
        if (GameProgress::HasFeature(row.checkFeatureKey) ||
            !GameProgress::IsLevelFinished(row.requiredWorldKey, row.requiredLevelKey))
            continue;
        // Kept, so that a dialog shown later (after an award) still finds it.
        if (row.enterWorldBaseReason != R::None) {
            GameProgress::SetEnterWorldBaseReason(row.enterWorldBaseReason);
            GameProgress::ShouldSave = true;
        }
        return row.enterWorldBaseReason;
    }
    return R::None;
}

void WorldBaseGameFlow::ClearReason() {
    GameProgress::SetEnterWorldBaseReason(R::None);
    // Written at once rather than at the next scene change: the hub may be left by quitting the
    // game, and a reason still on disk would be acted on again, its dialog shown again, at the next
    // start.
    GameProgress::Save();
}

// Brings the hub to life in a fixed order: music and input, then the doors and the milk machine as
// the features stand, then the enter reason. The reason comes last because its branches change
// some of what the features have just set.
void WorldBaseGameFlow::OnContainerFlowInit() {
    GameUtil::Dispatch(this, GameEvent::SetGameMirror, false);
    ZuriSoundManager::PlayWorldBaseBGM();
    // The title's menu turns the players' input off and no respawn follows here to turn it on.
    if (!input_)
        input_ = VeInputManager::GetInstance();
    if (VeInputManager* input = input_.Get())
        input->Active();
    // The music and the input are on by this point, so they work even without a record.
    if (!GameProgress::ProgressData()) {
        engine::Log::Error("World Base: no progress record; the entrances stay shut");
        return;
    }
    for (size_t i = 0; i < EntranceList.size(); ++i)
        SetEntranceMatUnlock(static_cast<int>(i), GameProgress::HasFeature(EntranceList[i]));
    // Each part follows the feature that a world's end opens: part 0 the end of W02, part 1 the
    // end of W03, part 2 and the bottles the end of the main game.
    SetMMPartUnlock(0, GameProgress::HasFeature("W03"));
    SetMMPartUnlock(1, GameProgress::HasFeature("W04"));
    SetMMPartUnlock(2, GameProgress::HasFeature("Finish Main Game"));
    SetMilkBottleFull(GameProgress::HasFeature("Finish Main Game"));
    const R reason = ResolveEnterReason();
    const auto& dialogs = ENTER_WORLD_REASON_DCIT();
    if (dialogs.count(reason)) {
        // These two ends have roller awards to settle first. If CheckRollerAwards starts its
        // dialog, the return leaves the rest to OnDialogTriggerEvent, whose "roller awards check
        // end" branch leads back to the stored reason through ShowOrgRollerEnterReason.
        if (reason == R::Finish_W01 || reason == R::Finish_W04) {
            const bool first = reason == R::Finish_W01;
            ZuriAchievement::TryUnlock(first ? "MAIN_ACHIEVEMENT_4" : "MAIN_ACHIEVEMENT_9");
            // The award dialog comes first; the reason stays stored for the dialog after it.
            if (CheckRollerAwards(first ? R::RollerEnd_W01 : R::RollerEnd_W04))
                return;
        }
        // The feature for the next world is set only when the dialog opens its door, so the calls
        // above may have left this part locked. It is unlocked here to be seen during the dialog.
        if (reason == R::Finish_W03)
            SetMMPartUnlock(1, true);
        else if (reason == R::Finish_W02)
            SetMMPartUnlock(0, true);
        ShowEnterWorldReasonDialog(reason);
    } else if (reason == R::Finish_W05) {
        // No dialog belongs to this reason. The features were read before "Finish Main Game" is
        // set below, so the last part and the bottles are switched by hand.
        SetMMPartUnlock(2, true);
        SetMilkBottleFull(true);
        ZuriAchievement::CheckNoDamageAchievement();
        // Set before ClearReason, whose Save then writes the feature and the cleared reason
        // together.
        GameProgress::SetFeatureOn("Finish Main Game");
        ClearReason();
    } else if (reason == R::RollerEnd_W01 || reason == R::RollerEnd_W04) {
        // Unlike the world ends above, nothing waits behind the award dialog. The reason is
        // cleared whether or not a dialog started, and ShowOrgRollerEnterReason later finds None
        // and stays silent.
        ZuriAchievement::TryUnlock(reason == R::RollerEnd_W01 ? "MAIN_ACHIEVEMENT_4" : "MAIN_ACHIEVEMENT_9");
        CheckRollerAwards(reason);
        ClearReason();
    } else if (reason == R::None && GameProgress::HasFeature("W02")) {
        // One hint is shown per visit: the skins first, the mini games on a later one. The feature
        // is set before the dialog starts, so the same hint is not chosen again.
        if (!GameProgress::HasFeature("Player Check Skin")) {
            GameProgress::SetFeatureOn("Player Check Skin");
            ShowEnterWorldReasonDialog(R::SkinHint);
        } else if (!GameProgress::HasFeature("Player Check Mini Games")) {
            GameProgress::SetFeatureOn("Player Check Mini Games");
            ShowEnterWorldReasonDialog(R::MiniGamesHint);
        }
    }
}

// Starts the dialog of a reason and clears the reason, which is thereby used up. The two ways of
// clearing differ in when the change is written.
void WorldBaseGameFlow::ShowEnterWorldReasonDialog(EnterWorldBaseReason reason) {
    const auto& dialogs = ENTER_WORLD_REASON_DCIT();
    if (auto it = dialogs.find(reason); it != dialogs.end())
        GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, it->second);
    // The comparison goes by the enumerators' numeric order, so no other reason may be placed
    // between Finish_W01 and Finish_W04.
    if (reason >= R::Finish_W01 && reason <= R::Finish_W04) {
        // A world's end opens the next door from within its dialog, and the cleared reason is written
        // with that door: a quit before the dialog gets there shows it again instead of losing the door.
        GameProgress::SetEnterWorldBaseReason(R::None);
        GameProgress::ShouldSave = true;
        return;
    }
    ClearReason();
}

// Starts the award dialog for a roller reason. True means that a dialog has started and the caller
// should wait for its end event; false means that the reason is no roller end or that this
// roller's awards need no check.
bool WorldBaseGameFlow::CheckRollerAwards(EnterWorldBaseReason reason) {
    const RollerAwards& awards = RollerAwards::Get();
    const bool second = reason == R::RollerEnd_W04;
    if (!second && reason != R::RollerEnd_W01)
        return false;
    if (second ? !awards.ShouldCheckRoller2Award() : !awards.ShouldCheckRoller1Award())
        return false;
    std::string dialog = rollerUnCollectDialogKey;
    // The key is only remembered here. When the dialog ends, OnDialogTriggerEvent reads it: a key
    // leads to the gift, an empty one straight to the next dialog.
    if (second ? awards.MatchRoller2Award() : awards.MatchRoller1Award()) {
        showAwardsKey = second ? awards.roller2Award : awards.roller1Award;
        dialog = rollerAllCollectDialogKey;
    }
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, dialog);
    return true;
}

// Shows the dialog that waited behind the award dialog. Only these two reasons are held back that
// way; with another value stored there is nothing to show.
void WorldBaseGameFlow::ShowOrgRollerEnterReason() {
    const R stored = GameProgress::GetEnterWorldBaseReason();
    if (stored == R::Finish_W01 || stored == R::Finish_W04)
        ShowEnterWorldReasonDialog(stored);
}

// Places the award gift, goes on with the held-back dialog and removes the gift some time after it
// is collected. The key is taken by value, because the task outlives the call and the caller
// clears its own string right after starting it.
engine::Task<void> WorldBaseGameFlow::ShowGiftCollectTask(std::string showKey) {
    std::shared_ptr<engine::Template> source = engine::Template::Load(UnlockableItemUnit::kTemplatePath);
    engine::Ref<UnlockableItem> gift;
    // A missing template or place costs only the gift. The task goes on, so the dialog that opens
    // the next entrance still comes.
    if (!source || !hasGiftAnchor) {
        engine::Log::Error("World Base: no gift template or anchor; the award \"{}\" is not shown", showKey);
    } else {
        engine::GameObject* object =
            engine::Instantiate(*source, spawnGiftAnchor, engine::Quaternion::identity());
        object->SetActive(true);
        if (auto* unit = object->GetComponent<UnlockableItemUnit>(); unit && unit->unlockableItem) {
            gift = unit->unlockableItem;
            // The key goes in first, since LoadModelByKey takes no argument and has to find it in
            // the item.
            gift->itemKey = showKey;
            gift->LoadModelByKey();
        }
    }
    co_await GameUtil::TaskDelay(this, 2);
    ShowOrgRollerEnterReason();
    // The gift waits for the cat however long the dialog holds the input, then goes.
    while (UnlockableItem* item = gift.Get()) {
        if (item->IsCollected()) {
            co_await GameUtil::TaskDelay(this, 6);
            // The gift is looked up again, as it may have gone during the wait.
            if (UnlockableItem* collected = gift.Get())
                engine::Destroy(collected->gameObject());
            co_return;
        }
        // Gives the frame back between two looks at the gift; without it the loop would hold up
        // the game until the gift was collected.
        co_await GameUtil::WaitForNextFrame(this);
    }
}

// Answers the events that dialogs send while they run: the end of the award dialog, and the
// moments at which a world's-end dialog opens the next entrance. Other names are ignored.
void WorldBaseGameFlow::OnDialogTriggerEvent(std::string eventName) {
    if (eventName == "roller awards check end") {
        if (showAwardsKey.empty()) {
            DelayedShowOrgReason().Forget();
        } else {
            // The task has its own copy of the key, so it can be cleared here. Left in place, it
            // would hand out the same gift at the next such event.
            ShowGiftCollectTask(showAwardsKey).Forget();
            showAwardsKey.clear();
        }
        return;
    }
    // The values are indices into EntranceList: "show W03 entrance" gives 2, which sets the
    // feature "W03" and opens that door. W01 has no event here.
    static const std::map<std::string, int, std::less<>> entrances{
        {"show W02 entrance", 1},
        {"show W03 entrance", 2},
        {"show W04 entrance", 3},
        {"show W05 entrance", 4},
    };
    auto it = entrances.find(eventName);
    if (it == entrances.end())
        return;
    GameProgress::SetFeatureOn(EntranceList[static_cast<size_t>(it->second)]);
    // Written at once, with the cleared reason of the world's end that opened it (see
    // ShowEnterWorldReasonDialog).
    GameProgress::Save();
    // The order matters: this call shows the portal at full size, and PlayShowPortal then sets it
    // back to zero and lets it grow.
    SetEntranceMatUnlock(it->second, true);
    PlayShowPortal(it->second);
}

// Keeps track of the building the player stands at. A "near" event shows its prompt and makes it
// current, and the matching "exit" event takes both back; Update runs the current building on an
// interact press.
void WorldBaseGameFlow::OnTriggerTargetEvent(std::string eventName, TriggerTarget* triggerTarget) {
    if (eventName.find(NEAR) != std::string::npos) {
        const std::string key = BuildingKey(eventName);
        // The key of a world is also the name of its feature, so "near W03" needs the feature
        // "W03". A shut entrance returns before it becomes current, so the interact button does
        // nothing there.
        if (key.find(WORLD) != std::string::npos) {
            if (!GameProgress::HasFeature(key))
                return;
        } else if (key.find(MILK_BOTTLE) != std::string::npos &&
                   !GameProgress::HasFeature("Finish Main Game")) {
            return;
        }
        auto row = BuildingToDialog().find(key);
        if (row == BuildingToDialog().end())
            return;
        // The building becomes current even without a prompt source, so interact still works when
        // no dialog can be shown.
        if (DialogSource* prompt = dialogSource.Get()) {
            prompt->key = row->second;
            GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, prompt);
        }
        currentBuildingKey = key;
        currentBuildingTriggerTarget = triggerTarget;
        GameUtil::Dispatch(this, GameEvent::ShowInteractPrompt);
    } else if (eventName.find(EXIT) != std::string::npos) {
        // When the next building is entered before the last one is left, the late exit names a key
        // that is no longer current. It must not take away the new building's prompt.
        if (BuildingKey(eventName) != currentBuildingKey || currentBuildingKey.empty())
            return;
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        currentBuildingKey.clear();
        currentBuildingTriggerTarget = nullptr;
        GameUtil::Dispatch(this, GameEvent::HideInteractPrompt);
    }
}

bool WorldBaseGameFlow::CatAssembled() const {
    ZuriPlayerManager* players = players_.Get();
    PlayerZuri* cat = players ? players->playerZuri() : nullptr;
    return cat && cat->IsAssembled;
}

// Polls the input each frame: interact runs the current building, cancel stops a playing video,
// and a pointer press may pick an entrance. Interact needs an assembled cat and active input
// detection.
void WorldBaseGameFlow::Update() {
    if (!input_)
        input_ = VeInputManager::GetInstance();
    VeInputManager* input = input_.Get();
    if (!input)
        return;
    if (input->IsInteractButtonDown() && !currentBuildingKey.empty() && CatAssembled() &&
        input->InputDetectionActive) {
        OnInteractEvent(currentBuildingKey);
    } else if (input->IsUICancelDown()) {
        // This branch does not ask for InputDetectionActive, because OnPrepareCompleted has called
        // DeActive on the input before the video plays.
        if (engine::services::VideoPlayer* player = videoPlayer.Get(); player && player->isPlaying())
            OnVideoEnd();
    }
    if (input->InputDetectionActive && engine::Input::primaryPointer().down)
        ProcessClickOnWorldEntrance();
}

// Tells whether a press was meant for the UI. A single hit does not count; with two or more, one
// hit whose parent is not named "Meow" is enough. Objects without a parent are passed over.
bool WorldBaseGameFlow::ClickBelongsToUi(const std::vector<engine::ui::RaycastResult>& hits) {
    if (hits.size() < 2)
        return false;
    for (const engine::ui::RaycastResult& hit : hits) {
        engine::GameObject* object = hit.gameObject.Get();
        engine::Transform* parent = object ? object->transform()->parent() : nullptr;
        if (parent && parent->gameObject()->name != "Meow")
            return true;
    }
    return false;
}

// Turns a pointer press into a building key and hands it to ClickBuilding. The UI is asked first,
// so that a press on a window does not also pick the door behind it.
void WorldBaseGameFlow::ProcessClickOnWorldEntrance() {
    const engine::PrimaryPointer pointer = engine::Input::primaryPointer();
    // Static only to keep its storage from one press to the next, hence the clear.
    static std::vector<engine::ui::RaycastResult> hits;
    hits.clear();
    engine::ui::UiSystem::RaycastAll(pointer.position, hits);
    if (ClickBelongsToUi(hits))
        return;
    auto* camera = engine::GameObject::FindObjectOfType<PixelCamera>();
    if (!camera)
        return;
    // Where the click or tap went down: on a phone the mouse position does not follow the finger.
    const engine::Vector3 at = camera->GetScreenClickPosition({pointer.position.x, pointer.position.y, 0});
    const engine::Vector2 point{at.x, at.y};
    // A button's own collider first, then the drawn doors.
    std::array<engine::phys2d::Collider2D*, 16> found{};
    // At most 16 colliders are returned, the size of the array; count says how many entries are
    // filled.
    const int count = engine::phys2d::Physics2D::OverlapPoint(
        point, engine::phys2d::Physics2D::DefaultRaycastLayers, found);
    for (int i = 0; i < count; ++i) {
        auto* button = found[static_cast<size_t>(i)]->GetComponentInParent<PlayerButton>();
        if (!button)
            continue;
        // The first button with a key ends the search, even if ClickBuilding then refuses it
        // because the entrance is shut.
        if (std::optional<std::string> key = ButtonKey(*button)) {
            ClickBuilding(*key);
            return;
        }
    }
    // The width test leaves out buildings without a door, which have no rectangle. The edges
    // belong to it: with min.x at 8 and max.x at 12, both 8 and 12 hit.
    for (const Building& building : buildings_)
        if (building.max.x > building.min.x && point.x >= building.min.x && point.x <= building.max.x &&
            point.y >= building.min.y && point.y <= building.max.y) {
            ClickBuilding(building.key);
            return;
        }
}

// Does in one step what walking to an entrance and pressing interact do in two: it shows the
// prompt, makes the building current and runs it.
void WorldBaseGameFlow::ClickBuilding(const std::string& key) {
    // Only open world entrances answer a click.
    if (key.find(WORLD) == std::string::npos || !GameProgress::HasFeature(key))
        return;
    auto row = BuildingToDialog().find(key);
    if (DialogSource* prompt = dialogSource.Get(); prompt && row != BuildingToDialog().end()) {
        prompt->key = row->second;
        GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, prompt);
    }
    currentBuildingKey = key;
    OnInteractEvent(key);
}

// Opens what belongs to a building key. World keys are recognised by a part of their text, the
// others by the whole key, and an unknown key does nothing. The prompt is hidden before a window
// opens.
void WorldBaseGameFlow::OnInteractEvent(const std::string& eventName) {
    // While a load is running a second press is dropped, so it cannot start another one.
    if (GameLauncher::InLoadingState)
        return;
    if (eventName.find(WORLD) != std::string::npos) {
        GameProgress::LoadWorldMap(eventName);
        ZuriPlayerManager* players = players_.Get();
        PlayerZuri* cat = players ? players->playerZuri() : nullptr;
        // The meow is an extra: a missing cat or sound component, or an empty clip name, only
        // leaves it out.
        if (ZuriSFX* sfx = cat ? cat->sfx.Get() : nullptr)
            if (const std::string meow = sfx->RandomMeow(); !meow.empty())
                VeskSFXUtil::PlaySFX(this, meow);
    } else if (eventName == ZURI_SKIN || eventName == TOAST_SKIN) {
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        // The number tells the window which wardrobe was opened: 0 for ZURI_SKIN, 1 for
        // TOAST_SKIN.
        GameUtil::Dispatch(this, GameEvent::ShowSkinWindow, eventName == ZURI_SKIN ? 0 : 1);
    } else if (eventName == SKIN_VENDOR) {
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        GameUtil::Dispatch(this, GameEvent::ShowSkinVendor);
    } else if (eventName == MILK_BOTTLE) {
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        GameUtil::Dispatch(this, GameEvent::PlayDrinkMilk);
    } else if (eventName == MINI_GAMES) {
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        GameUtil::Dispatch(this, GameEvent::ShowMiniGamesWindow);
    } else if (eventName == TV) {
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        GameUtil::Dispatch(this, GameEvent::ShowBuildingUI);
        PlayVideo();
    }
}

void WorldBaseGameFlow::OnPlayerAssemble() {
    SetWorldBuildingTriggerState(true);
}

// Leaves the current building by hand and then switches the triggers off, so that buildings answer
// only while the pair is together. OnPlayerAssemble switches them on again.
void WorldBaseGameFlow::OnPlayerDisassemble() {
    GameUtil::Dispatch(this, GameEvent::HideDialog);
    if (!currentBuildingKey.empty()) {
        GameUtil::Dispatch(this, GameEvent::HideInteractPrompt);
        // Before the colliders go: their exits then find a target already off and stay silent.
        if (TriggerTarget* target = currentBuildingTriggerTarget.Get())
            target->Reset();
    }
    // Reassembled elsewhere, interact must not run a building the pair has left.
    currentBuildingKey.clear();
    currentBuildingTriggerTarget = nullptr;
    SetWorldBuildingTriggerState(false);
}

// Gives the place of the button, not of the drawn door, so it also works for buildings that have
// no anchor. An unknown key, or one whose button is gone, gives nullopt.
std::optional<engine::Vector3> WorldBaseGameFlow::BuildingPosition(const std::string& key) const {
    for (const Building& building : buildings_)
        if (building.key == key)
            if (PlayerButton* button = building.button.Get())
                return button->transform()->position();
    return std::nullopt;
}

void WorldBaseGameFlow::SetWorldBuildingTriggerState(bool state) {
    for (auto& collider : worldBuildingColliders)
        if (engine::phys2d::BoxCollider2D* box = collider.Get())
            box->SetEnabled(state);
}
