#pragma once
// The controller of the level editor's browse screen: it reads the level library when the editor
// scene starts, keeps the editor's preferences (the palette's Quick history among them) when the scene
// goes, and owns the transitions between the browse screen and the level editor: creating a level,
// editing one, and leaving the editor with or without saving. Each transition sets the game mode and
// the loading flag and runs behind the curtain; on every way out it leaves the loading flag cleared and
// the curtain hidden, and a leave whose save did not write the level stays in the editor.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <memory>
#include <optional>
#include <string>

class LdToolControl;
struct LevelData;

class LevelCreator : public engine::EventListener {
public:
    // A level opened for editing as soon as the library is read (the program's `--edit`): its name in
    // the opened folder, and the folder (a short path below "Levels") that becomes the opened one.
    struct EditOnStart {
        std::string folder;
        std::string level;
    };
    static std::optional<EditOnStart> editOnStart;
    // The level of `--edit` ("NAME" in the stored opened folder, or "FOLDER/NAME" with FOLDER a short
    // path below "Levels"), checked as the editor would open it: a safe name, an existing folder and
    // a level file that reads. None with the reason when refused; nothing is written either way.
    static std::optional<EditOnStart> ResolveEditTarget(const std::string& argument, std::string& error);

    engine::Ref<LdToolControl> ldTool;
    std::string selectedLevelName;

    void Start() override;
    void OnDestroy() override;

    engine::Task<void> OnCreateLevel();
    engine::Task<void> OnLoadLevel(std::string levelName);
    engine::Task<void> OnExitEditLevel(bool shouldSave);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> StartUp();
    // Opens the level, or a new one without a level; `what` names it in the one error of a failure.
    engine::Task<void> OpenFlow(std::shared_ptr<LevelData> level, std::string what);
    // The editor's preferences, once: at the program's last write or when the scene goes.
    void SavePreferences();
    int lastWriter_ = 0;
    bool saved_ = false;
};
