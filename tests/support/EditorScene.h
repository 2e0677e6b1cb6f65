#pragma once
// The level editor's scene as the program builds it ("Level Design"), in-process on the headless
// fixture: the game's classes and input catalogue registered, the headless picture back-end at
// 1280 x 720, the scene loaded and its browse start-up run, every event recorded, and helpers that put
// levels into the data folder's library and drive the session as its buttons and keys do.

#include "support/LevelPlay.h"

#include <filesystem>
#include <memory>
#include <string>

class LevelCreator;
class LdToolControl;
class LdEditCommandManager;
struct LevelData;

namespace engine::testing {

class EditorSceneTest : public LevelPlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and loads "Level Design" and steps its start-up (the library read, DiskDataLoaded).
    void OpenEditor();
    LdToolControl* session() const;
    LdEditCommandManager* history() const;
    LevelCreator* creator() const;

    // The library's folder "Levels/Main" of the data folder, and a level's file in it.
    std::filesystem::path MainFolder() const;
    std::filesystem::path LevelFile(const std::string& name) const;
    // A shipped level (below content/levels) copied into "Levels/Main" under `name`.
    void CopyShippedLevel(const std::string& shipped, const std::string& name);
    // The record written as "Levels/Main/NAME/main.zlv".
    void WriteLevel(const LevelData& level, const std::string& name);

    // Dispatches the library's event and steps until the session stands in the edit state with the
    // curtain gone (false when it never did within ten seconds of frames).
    bool EditLevel(const std::string& name);
    bool CreateLevel();
    // Steps until no transition runs and the loading flag is clear.
    bool Settle(int64_t maxFrames = 640);

    // The trace lines of a kind ("notice", "editor", "curtain") since the editor opened.
    std::vector<std::string> TraceOf(const std::string& kind) const;
    static std::string ReadBytes(const std::filesystem::path& file);
};

} // namespace engine::testing
