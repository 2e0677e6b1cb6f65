/*
 * Cross-checks the hub's data against the skins, terms, dialogs and scenes it refers to by key,
 * and writes each mismatch to a shared report. CheckAll runs the checks over the content's own
 * files, while the single checks take a file or a scene lookup where the source can vary. A
 * finding does not stop a check, except that vendor settings that cannot be read leave nothing
 * further to test. The two cabinet lists come from one table, so the same index means the same
 * game in both.
 */
#include "game/hub/HubContentCheck.h"

#include "game/characters/presentation/SkinModels.h"
#include "game/flow/dialog/DialogContentCheck.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/hub/minigames/frame/MiniGameScene.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinSettings.h"
#include "game/services/PlayerSkinVendorSettings.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"

#include <fmt/format.h>

#include <set>

namespace HubContentCheck {

namespace {

// A format string: the placeholder takes a world name such as W02, and CheckDialogs searches the
// dialog's text for the result.
constexpr const char* kEntranceEvent = "<event=\"show {} entrance\">";
constexpr const char* kAwardsEnd = "<event=\"roller awards check end\">";

// Only builds the path under which a skin's problems are reported; the file is not opened here.
std::string SkinFile(const std::string& key) {
    return engine::Resources::ContentPath(
               fmt::format("settings/{}/{}.json", PlayerSkinSettings::kFolder, key))
        .string();
}

bool SkinExists(const std::string& key) {
    return PlayerSkinManager::GetSettings(key) != nullptr;
}

// Holds two names because they can differ: scene is the file name in the scene path, key goes into
// the title term. "Zuri Snake", for one, has the key "SnakeCat".
struct CabinetGame {
    const char* scene;
    const char* key;
};

// The games in the order they become available.
constexpr CabinetGame kCabinetGames[] = {
    {"Zuri Squash", "ZuriSquash"},  {"Flappy Zuri", "FlappyZuri"}, {"Zuri Snake", "SnakeCat"},
    {"Toast Stack", "ToastyStack"}, {"Ring Threat", "Vesk"},
};

} // namespace

const std::vector<std::string>& MiniGameScenes() {
    // Built on the first call and kept from then on, so the returned reference stays valid for
    // later callers.
    static const std::vector<std::string> scenes = [] {
        std::vector<std::string> paths;
        for (const CabinetGame& game : kCabinetGames)
            paths.push_back(
                fmt::format("Assets/Scenes/{}/{}.scene", LevelSceneTable::kMiniGameFolder, game.scene));
        return paths;
    }();
    return scenes;
}

const std::vector<std::string>& MiniGameTitles() {
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> terms;
        for (const CabinetGame& game : kCabinetGames)
            terms.push_back(fmt::format(fmt::runtime(MiniGameScene::kTitleTermFormat), game.key));
        return terms;
    }();
    return titles;
}

void CheckSkins(engine::ContentReport& report) {
    // Has to come before the model lookups below, which ask Resources for templates by path.
    SkinModels::Register();
    const auto model = [&](const std::string& key, const std::string& path, const char* field) {
        // An empty path is reported like an unknown one, so each model field checked here is
        // required.
        if (path.empty() || !engine::Resources::Exists(path))
            report.AddProblem(SkinFile(key), field,
                              fmt::format("the model template \"{}\" does not exist", path));
    };
    for (const auto& skin : PlayerSkinManager::GetKittySettingsList()) {
        // rfind with position 0 can match only at the very start, so this tests for the prefix
        // without searching the rest of the key.
        if (skin->key.rfind(PlayerSkinSettings::KITTY_KEY_PREFIX, 0) != 0)
            report.AddProblem(SkinFile(skin->key), "key",
                              fmt::format("the cat skin \"{}\" does not start with \"{}\"", skin->key,
                                          PlayerSkinSettings::KITTY_KEY_PREFIX));
        model(skin->key, skin->mainKitty, "mainKitty");
    }
    for (const auto& skin : PlayerSkinManager::GetToastSettingsList()) {
        if (skin->key.rfind(PlayerSkinSettings::TOAST_KEY_PREFIX, 0) != 0)
            report.AddProblem(SkinFile(skin->key), "key",
                              fmt::format("the toast skin \"{}\" does not start with \"{}\"", skin->key,
                                          PlayerSkinSettings::TOAST_KEY_PREFIX));
        model(skin->key, skin->mainModel, "mainModel");
        model(skin->key, skin->modelOnBack, "modelOnBack");
    }
}

// Each entry gets two independent tests, one of its code and one of its key, so a single entry can
// add problems of both kinds.
void CheckVendorCodes(const std::filesystem::path& file, engine::ContentReport& report) {
    const std::string label = file.string();
    std::optional<std::string> text;
    // A file that cannot be read, whether by an empty result or an exception, leaves text empty.
    // Together with text that does not parse, it ends in the one "cannot be read" problem below,
    // and the run goes on.
    try {
        if (auto bytes = engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, label))
            text = std::string(bytes->begin(), bytes->end());
    } catch (const std::exception&) {
    }
    std::shared_ptr<PlayerSkinVendorSettings> settings =
        text ? PlayerSkinVendorSettings::Parse(*text, label) : nullptr;
    if (!settings) {
        report.AddProblem(label, "(file)", "the vendor settings cannot be read");
        return;
    }
    std::set<std::string> codes;
    for (const SkinKeyCode& entry : settings->keyCodes) {
        const std::string item = fmt::format("code of \"{}\"", entry.key);
        // The length must match and no character outside 0, 1 and 2 may occur: 012012012012
        // passes, while eleven digits or a single 3 fail.
        const bool moves =
            entry.code.size() == static_cast<size_t>(PlayerSkinVendorSettings::GenerateCodeCount) &&
            entry.code.find_first_not_of("012") == std::string::npos;
        if (!moves)
            report.AddProblem(label, item,
                              fmt::format("the code \"{}\" is not twelve moves of 0, 1 and 2", entry.code));
        else if (!codes.insert(entry.code).second)
            report.AddProblem(label, item, fmt::format("the code \"{}\" is used twice", entry.code));
        // The word "Bundle" anywhere in the key decides the kind. Such a key is resolved to its
        // list and each listed skin is tested; any other key must itself be a skin.
        if (entry.key.find("Bundle") != std::string::npos) {
            const SkinBundleCodes bundle = settings->GetBundleCode(entry.key);
            if (bundle.IsNull())
                report.AddProblem(label, item, fmt::format("the bundle \"{}\" lists no skins", entry.key));
            for (const std::string& key : bundle.skinKeys)
                if (!SkinExists(key))
                    report.AddProblem(
                        label, item,
                        fmt::format("the bundle \"{}\" names \"{}\", which is no skin", entry.key, key));
        } else if (!SkinExists(entry.key)) {
            report.AddProblem(label, item, fmt::format("\"{}\" is neither a skin nor a bundle", entry.key));
        }
    }
}

// Both award keys must name existing skins; each is tested separately, so two wrong keys give two
// problems.
void CheckAwards(engine::ContentReport& report) {
    const RollerAwards& awards = RollerAwards::Get();
    for (const std::string& key : {awards.roller1Award, awards.roller2Award})
        if (!SkinExists(key))
            report.AddProblem(std::string(RollerAwards::kResourcePath), "award",
                              fmt::format("the award \"{}\" is no skin", key));
}

void CheckDialogs(const std::filesystem::path& terms, engine::ContentReport& report) {
    const auto english = DialogContentCheck::EnglishTerms(terms);
    const std::string file = terms.string();
    // Looks up a term and reports it when it is missing, so callers that need only the presence
    // check can ignore the result. The pointer leads into the english map above and is null for a
    // missing term.
    const auto text = [&](const std::string& term) -> const std::string* {
        auto it = english.find(term);
        if (it != english.end())
            return &it->second;
        report.AddProblem(file, term, "the hub starts this dialog, which has no English text");
        return nullptr;
    };
    for (const auto& [reason, key] : WorldBaseGameFlow::ENTER_WORLD_REASON_DCIT()) {
        const std::string* body = text("dialogs/" + key);
        // Finishing one world opens the next, hence the 2: Finish_W01 gives 0 + 2, so its dialog
        // must send "show W02 entrance". This relies on the Finish values being consecutive. For
        // reasons outside the range tested below, the number is not used.
        const int world = static_cast<int>(reason) - static_cast<int>(EnterWorldBaseReason::Finish_W01) + 2;
        if (body && reason >= EnterWorldBaseReason::Finish_W01 &&
            reason <= EnterWorldBaseReason::Finish_W04) {
            const std::string event = fmt::format(kEntranceEvent, fmt::format("W0{}", world));
            if (body->find(event) == std::string::npos)
                report.AddProblem(file, "dialogs/" + key,
                                  fmt::format("the world dialog does not send {}", event));
        }
    }
    // A missing text is already reported by the lookup, so the event is searched for only when
    // there is a body.
    for (const std::string key :
         {WorldBaseGameFlow::ROLLER_UNCOLLECT_DIALOG, WorldBaseGameFlow::ROLLER_ALL_COLLECT_DIALOG})
        if (const std::string* body = text("dialogs/" + key);
            body && body->find(kAwardsEnd) == std::string::npos)
            report.AddProblem(file, "dialogs/" + key,
                              fmt::format("the award dialog does not end with {}", kAwardsEnd));
    // Building keys lead to "hints/" terms, unlike the "dialogs/" terms of the other groups.
    for (const auto& [building, key] : WorldBaseGameFlow::BuildingToDialog())
        text("hints/" + key);
    for (const auto& skin : PlayerSkinManager::GetAllSettingsList())
        if (!skin->unlockDialogKey.empty())
            text("dialogs/" + skin->unlockDialogKey);
}

// An empty lookup means that the level folder is scanned and its scene paths are used instead. A
// caller that passes its own lookup avoids the scan.
void CheckCabinet(engine::ContentReport& report, const SceneLookup& registered) {
    const auto& scenes = MiniGameScenes();
    if (scenes.size() < 5)
        report.AddProblem("Mini Games", "cabinet",
                          fmt::format("the cabinet lists {} games, fewer than 5", scenes.size()));
    std::set<std::string> levels;
    if (!registered)
        for (const auto& source : LevelSceneTable::ScanFolder(LevelSceneTable::ContentRoot()).scenes)
            levels.insert(LevelSceneTable::ScenePath(source));
    // Paths are compared as whole strings, so those built in MiniGameScenes must match the form
    // that LevelSceneTable::ScenePath returns.
    for (const std::string& path : scenes)
        if (registered ? !registered(path) : levels.count(path) == 0)
            report.AddProblem("Mini Games", "cabinet",
                              fmt::format("the cabinet's game \"{}\" is not registered", path));
}

// The checks return nothing and share one report, so problems found by one do not keep the next
// from running.
void CheckAll(engine::ContentReport& report) {
    CheckSkins(report);
    CheckVendorCodes(engine::Resources::ContentPath("settings/Player Skin/SkinVendorSettings.json"), report);
    CheckAwards(report);
    CheckDialogs(engine::Resources::ContentPath("terms/terms.json"), report);
    CheckCabinet(report);
}

} // namespace HubContentCheck
