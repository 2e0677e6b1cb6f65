#include "app/Program.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolCatalogueCheck.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "app/CommandLine.h"
#include "app/SceneTable.h"
#include "devtools/LevelCheat.h"
#include "devtools/LevelDownloader.h"
#include "devtools/TouchScreenCheat.h"
#include "devtools/chat/ChatConsole.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/services/FileDialog.h"
#include "engine/services/FileDialogPanel.h"
#include "engine/services/LocalGameService.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LogConsole.h"
#include "engine/services/Reachability.h"
#include "engine/text/ShownName.h"
#include "engine/ui/ConsoleWindow.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/gravity/BossGravityFlow.h"
#include "game/bosses/stove/BossStoveFlow.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/flow/dialog/DialogCharacterSettings.h"
#include "game/flow/dialog/DialogContentCheck.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/worldmap/LevelMapScene.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/ride/RollerScene.h"
#include "game/services/DirectStartServices.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSave.h"
#include "game/services/VeskSaveFixer.h"
#include "game/story/StoryComponents.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"
#include "version/Version.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Whether a file can be made in the folder, tried under a fresh name made for the purpose: a fixed
// name could already be a link, and opening it would truncate whatever it leads to.
bool FolderTakesFiles(const std::filesystem::path& folder, const char* prefix) {
    std::string name = (folder / (std::string(prefix) + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

// The folder must exist (or be made) and take a file; a failure is a message and exit code 2.
int PrepareDataFolder(const CommandLine& line, std::filesystem::path& out) {
    namespace fs = std::filesystem;
    if (line.dataDir) {
        out = *line.dataDir;
    } else if (const char* env = std::getenv("ZURI_DATA_DIR"); env && *env) {
        out = env;
    } else {
        char* pref = SDL_GetPrefPath("Vesk", "Zuri");
        if (!pref) {
            std::fprintf(stderr, "zuri: no home folder to keep data in (%s); pass --data-dir DIR\n",
                         SDL_GetError());
            return 1;
        }
        out = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    if (fs::exists(out, ec) && !fs::is_directory(out, ec)) {
        std::fprintf(stderr, "zuri: the data folder %s is a file, not a folder\n", out.string().c_str());
        return 2;
    }
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "zuri: the data folder %s cannot be created: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 2;
    }
    if (!FolderTakesFiles(out, ".zuri-write-check")) {
        std::fprintf(stderr, "zuri: the data folder %s cannot be written\n", out.string().c_str());
        return 2;
    }
    out = fs::absolute(out, ec);
    return 0;
}

struct ScriptShot {
    int64_t frame = 0;
    std::filesystem::path file;
};

// The script's screenshot lines with their files; false with "SCRIPT:LINE: reason" when their folder
// cannot be written.
bool CollectScreenshots(const CommandLine& line,
                        const std::vector<engine::input::ScriptedInputBackend::Event>& events,
                        std::vector<ScriptShot>& out, std::string& error) {
    using Verb = engine::input::ScriptedInputBackend::Verb;
    std::filesystem::path folder = line.screenshotDir
                                       ? std::filesystem::path(*line.screenshotDir)
                                       : std::filesystem::path(*line.inputScript).parent_path();
    if (folder.empty())
        folder = ".";
    bool checked = false;
    for (const auto& e : events) {
        if (e.verb != Verb::Screenshot)
            continue;
        if (!checked) {
            checked = true;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (!FolderTakesFiles(folder, ".zuri-screenshot-probe")) {
                error = fmt::format("{}:{}: the screenshot folder \"{}\" cannot be written",
                                    *line.inputScript, e.line, folder.string());
                return false;
            }
        }
        out.push_back({e.frame, folder / e.name});
    }
    return true;
}

// The registered checks of the shipped content: one line per problem on standard output, then the
// notes; exit 1 on any problem.
int CheckContent() {
    LevelSceneTable::RegisterChecks(&SceneTable::Contains);
    LevelMapScene::RegisterChecks();
    RollerScene::RegisterChecks();
    DialogCharacterSettings::RegisterChecks();
    DialogContentCheck::Register();
    KeyBindingDataStore::RegisterChecks();
    GadgetTemplates::Install();
    LdToolCatalogueCheck::Register();
    LdDialogManager::RegisterChecks();
    const engine::ContentReport report = engine::ContentCheck::RunAll();
    for (const std::string& text : report.Lines())
        std::printf("%s\n", text.c_str());
    std::fprintf(stderr, "zuri: content checked (%zu checks): %zu problems\n",
                 engine::ContentCheck::Names().size(), report.problems().size());
    return report.problems().empty() ? 0 : 1;
}

// The game's mode, written to the trace when it changes.
std::optional<std::string> TraceMode() {
    const engine::EnumInfo& info = EnumInfoOf(GameLauncher::GameMode);
    const std::string_view name = info.NameOf(static_cast<int32_t>(GameLauncher::GameMode));
    return name.empty() ? std::to_string(static_cast<int32_t>(GameLauncher::GameMode)) : std::string(name);
}

} // namespace

int Program::Run(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CommandLine line = *parsed;
    if (line.help) {
        std::fputs(CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("zuri %s\n", engine::Application::version().c_str());
        return 0;
    }
    // Before any level scene is read: the hub's "scene.json" names its flow.
    WorldBaseGameFlow::Register();
    BossScenes::Register();
    BossStoveFlow::Register();
    BossGravityFlow::Register();
    StoryComponents::Register();
    MiniGames::Register();
    if (line.checkContent)
        return CheckContent();
    if (line.level && line.scene) {
        std::fprintf(stderr, "zuri: --level and --scene name two first scenes; give one\n");
        return 2;
    }
    if (line.edit && (line.scene || line.level)) {
        std::fprintf(stderr, "zuri: --edit opens the level editor; not with --%s\n",
                     line.scene ? "scene" : "level");
        return 2;
    }
    if (line.edit)
        line.scene = GameLauncher::LEVEL_DESIGN;
    // A level that cannot be played stops the run before anything is written.
    if (line.level) {
        std::vector<std::string> warnings;
        std::optional<LevelScene::Source> source;
        // Read once: the scene's builder takes the records checked here.
        if (auto level = LevelSceneTable::CheckLevelFile(*line.level, error)) {
            source = LevelSceneTable::ReadSource(*line.level, error, warnings);
            if (source)
                source->level = std::move(level);
        }
        if (!source) {
            std::fprintf(stderr, "zuri: %s\n", error.c_str());
            return 2;
        }
        for (const std::string& warning : warnings)
            engine::Log::Warning("Level scene settings {}", warning);
        line.scene = source->name;
        SceneTable::UseLevel(std::move(*source));
    }
    std::string firstScene = line.scene.value_or(SceneTable::FirstScene());
    if (!SceneTable::Contains(firstScene)) {
        std::string names;
        for (auto& name : SceneTable::Names())
            names += fmt::format("\n  {}", name);
        std::fprintf(stderr, "zuri: --scene %s: no such scene; the scenes are:%s\n", firstScene.c_str(),
                     names.c_str());
        return 2;
    }

    if (!engine::Resources::ContentRoot()) {
        std::string places;
        for (const auto& place : engine::Resources::ContentPlaces())
            places += fmt::format("{}{}", places.empty() ? "" : ", ", place.string());
        const char* named = std::getenv("ZURI_CONTENT_DIR");
        std::fprintf(stderr, "zuri: no content folder; looked in %s%s\n", places.c_str(),
                     named && *named ? " (named by ZURI_CONTENT_DIR)"
                                     : "; set ZURI_CONTENT_DIR to the folder that holds it");
        return 1;
    }

    // A bad script stops the run before anything starts.
    std::optional<std::vector<engine::input::ScriptedInputBackend::Event>> script;
    if (line.inputScript) {
        script = engine::input::ScriptedInputBackend::Load(*line.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "zuri: %s\n", error.c_str());
            return 2;
        }
    }
    std::vector<ScriptShot> shots;
    if (script && !CollectScreenshots(line, *script, shots, error)) {
        std::fprintf(stderr, "zuri: %s\n", error.c_str());
        return 2;
    }

    // Without a display a plain run goes on headless; a window asked for by its mode or size is refused.
    bool noDisplay = false;
    if (!line.headless && !engine::Window::DisplayAvailable()) {
        if (line.fullscreen || line.windowAsked) {
            std::fprintf(stderr, "zuri: %s needs a display. Run with --headless where there is no display\n",
                         line.fullscreen ? "--fullscreen" : "--window");
            return 2;
        }
        line.headless = true;
        noDisplay = true;
    }

    if (line.trace) {
        std::string reason;
        if (!engine::PlayTrace::OpenFile(*line.trace, reason)) {
            std::fprintf(stderr, "zuri: --trace %s: %s\n", line.trace->c_str(), reason.c_str());
            return 2;
        }
    }

    engine::EngineConfig config;
    if (int code = PrepareDataFolder(line, config.dataDir); code != 0) {
        engine::PlayTrace::Close();
        return code;
    }
    engine::PlayTrace::SetDataFolder(config.dataDir);
    config.headless = line.headless;
    config.windowWidth = line.windowWidth;
    config.windowHeight = line.windowHeight;
    config.fullscreen = line.fullscreen;
    if (line.fixedDt)
        config.fixedStepNs = static_cast<int64_t>(std::nearbyint(*line.fixedDt * 1e9));
    else if (!line.headless)
        config.fixedStepNs = 0;
    if (config.fixedStepNs < 0 || (line.fixedDt && config.fixedStepNs == 0))
        config.fixedStepNs = 1;
    config.seed = line.seed.value_or(std::random_device{}() | (uint64_t(std::random_device{}()) << 32));
    config.platform = line.platform;
    engine::Log::SetMinimumLevel(line.logLevel);
    if (noDisplay)
        engine::Log::Info("no display: running headless");

    int exitCode = 0;
    {
        engine::Engine engine(config);
        // The level to edit is checked as the editor would open it, before anything is written.
        if (line.edit) {
            std::optional<LevelCreator::EditOnStart> target =
                LevelCreator::ResolveEditTarget(*line.edit, error);
            if (!target) {
                std::fprintf(stderr, "zuri: --edit %s: %s\n", engine::ShownName(*line.edit).c_str(),
                             error.c_str());
                engine::PlayTrace::Close();
                return 2;
            }
            LevelCreator::editOnStart = std::move(target);
        }
        std::string clock = config.fixedStepNs > 0
                                ? fmt::format("fixed clock {:g} s", double(config.fixedStepNs) / 1e9)
                                : std::string("real clock");
        engine::Log::Info("Zuri {}: {}, {}, {}, seed {}, data folder \"{}\"", ZURI_VERSION,
                          config.headless ? "headless" : "windowed",
                          config.platform == engine::Platform::Phone ? "phone" : "desktop", clock,
                          config.seed, config.dataDir.string());
        // Nothing in the program reads the sound engine's record of calls.
        engine::audio::SoundEngine::Get().KeepLog(false);
        if (line.mute)
            engine::audio::AudioMixer::Get().SetMuted(true);
        engine::services::Reachability::SetOffline(line.offline);
        if (line.remoteConfig)
            engine::services::RemoteConfig::Set(std::make_shared<engine::services::LocalRemoteConfig>(
                std::filesystem::path(*line.remoteConfig)));
        // The encrypted files start-up reads: the fixer's older files, and every slot's progress file
        // (the current one opens at once, a save-slot screen reads them all). Their keys are derived
        // while the window and the scenes are made.
        std::vector<std::string> encrypted;
        for (const VeskSaveFixer::Pair& pair : VeskSaveFixer::kPairs)
            encrypted.emplace_back(pair.older);
        for (int slot = 1; slot <= 3; ++slot)
            encrypted.push_back(GameProgress::GetDataPath(slot));
        VeskSave::PrepareKeys(encrypted);
        // Before anything opens a save file: an open twin would overwrite the migrated one.
        VeskSaveFixer::Run();
        engine::services::GameService::Install<engine::services::LocalGameService>(line.gsSignIn);
        if (std::string inputError; !engine::input::InputMapping::LoadCatalog(inputError)) {
            engine::Log::Error("Input: {}", inputError);
            return 1;
        }
        std::unique_ptr<engine::input::ScriptedInputBackend> scripted;
        if (script)
            scripted = std::make_unique<engine::input::ScriptedInputBackend>(std::move(*script));
        // A scripted headless run types its file paths into the program's own panel.
        if (script && config.headless)
            engine::services::FileDialogs::Get().Register(
                std::make_shared<engine::services::FileDialogPanel>());
        SceneTable::RegisterAll();
        // The character files name the game's classes, so those are known before the files are read.
        ZuriCharacterClasses::Register();
        engine::platformer::CharacterFile::RegisterAll();
        GadgetTemplates::Install();
        if (!config.headless && !engine.OpenWindow()) {
            engine::Log::Error("Run with --headless where there is no display");
            return 2;
        }
        // A size or mode on the command line wins over the stored screen settings for this run.
        engine::Screen::SetModeGiven(line.fullscreen || line.windowAsked);
        auto& render = engine::RenderSystem::Get();
        if (config.headless && !render.UseHeadless(config.windowWidth, config.windowHeight))
            return 1;
        if (line.screenshot && config.headless)
            render.RequestLastPicture(line.frames);
        else if (line.screenshot)
            render.SetCapture(true);
        // Each screenshot line asks for its frame's picture and writes it once the frame is drawn.
        for (const ScriptShot& shot : shots) {
            const bool asked = render.RequestPicture(
                shot.frame, [&exitCode, file = shot.file](const engine::RenderSystem::Picture& picture) {
                    std::string reason;
                    if (picture.Save(file, reason)) {
                        engine::Log::Info("Screenshot written to \"{}\"", file.string());
                    } else {
                        engine::Log::Error("The screenshot \"{}\" could not be written: {}", file.string(),
                                           reason);
                        exitCode = 1;
                    }
                });
            if (!asked)
                exitCode = 1;
        }
        Version::LoadAtStart();
        const int modeWatch = engine::PlayTrace::AddWatch("mode", TraceMode);
        engine::SceneManager::LoadScene(firstScene, engine::LoadSceneMode::Single);
        // Every run has the console: it is how developer mode is turned on.
        engine::ui::ConsoleWindow::Create();
        LevelCheat::RegisterCommands();
        LevelDownloader::RegisterCommands(engine::LogConsole::Commands());
        ChatConsole::RegisterCommands(engine::LogConsole::Commands());
        TouchScreenCheat::CreateAtStart();
        if (engine::Scene* first = engine::SceneManager::GetActiveScene();
            first && !DirectStartServices::IsStartUpScene(first->name))
            DirectStartServices::Make();
        // The key bindings load once the first scene stands, before the first frame reads input, so
        // that the store's object is not made in a scene of its own before any scene exists.
        bool bindingsLoaded = false;
        engine.AddSlotHandler(engine::FrameSlot::EndOfFrameTasks, [&bindingsLoaded] {
            if (!std::exchange(bindingsLoaded, true))
                KeyBindingDataStore::Install();
        });
        int64_t frames = engine.Run(line.frames);
        if (line.frames > 0 && frames == line.frames)
            engine::Log::Info("Stopped after {} frames ({:g} s)", frames,
                              engine::Time::realtimeSinceStartupAsDouble());
        if (line.screenshot) {
            std::string reason;
            if (render.SaveScreenshot(*line.screenshot, reason)) {
                engine::Log::Info("Screenshot written to \"{}\"", *line.screenshot);
            } else {
                engine::Log::Error("The screenshot \"{}\" could not be written: {}", *line.screenshot,
                                   reason);
                exitCode = 1;
            }
        }
        engine::PlayTrace::Close();
        engine::PlayTrace::RemoveWatch(modeWatch);
        scripted.reset();
        engine.Shutdown();
    }
    return exitCode;
}
