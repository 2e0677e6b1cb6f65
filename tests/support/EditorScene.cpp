/*
 * Runs the level design scene inside a test and drives it through the same events the editor
 * listens to. OpenEditor must come first, after any level files the start-up should find have been
 * put in place; EditLevel and CreateLevel then send an event and wait in Settle for the editor to
 * come to rest. What happened is read back from the objects in the scene, the level files and the
 * recorded trace.
 */
#include "support/EditorScene.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "app/LevelDesignScene.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/input/InputMapping.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace engine::testing {

void EditorSceneTest::SetUp() {
    LevelPlayTest::SetUp();
    std::string error;
    // A failed assertion leaves SetUp at once, so the trace is not opened then.
    ASSERT_TRUE(input::InputMapping::LoadCatalog(error)) << error;
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(1280, 720));
    PlayTrace::OpenMemory();
}

void EditorSceneTest::TearDown() {
    PlayTrace::Close();
    LevelPlayTest::TearDown();
}

void EditorSceneTest::OpenEditor() {
    // The scene must be registered before it can be loaded by name.
    RegisterScene(GameLauncher::LEVEL_DESIGN, &LevelDesignScene::Build, "Editor");
    LoadSceneNow(GameLauncher::LEVEL_DESIGN, LoadSceneMode::Single);
    StepFrames(3);
}

LdToolControl* EditorSceneTest::session() const {
    // Searches the scene anew at each call, so no pointer is kept across a scene load; null means
    // no such object was found, which Settle relies on.
    return GameObject::FindObjectOfType<LdToolControl>();
}

LdEditCommandManager* EditorSceneTest::history() const {
    return GameObject::FindObjectOfType<LdEditCommandManager>();
}

LevelCreator* EditorSceneTest::creator() const {
    return GameObject::FindObjectOfType<LevelCreator>();
}

std::filesystem::path EditorSceneTest::MainFolder() const {
    return dataDir() / "Levels" / "Main";
}

std::filesystem::path EditorSceneTest::LevelFile(const std::string& name) const {
    return MainFolder() / name / "main.zlv";
}

void EditorSceneTest::CopyShippedLevel(const std::string& shipped, const std::string& name) {
    const std::filesystem::path source = Resources::ContentPath("levels") / shipped / "main.zlv";
    // copy_file doesn't create folders, so the level's folder is made first. An existing level of
    // that name is overwritten.
    std::filesystem::create_directories(MainFolder() / name);
    std::filesystem::copy_file(source, LevelFile(name), std::filesystem::copy_options::overwrite_existing);
}

void EditorSceneTest::WriteLevel(const LevelData& level, const std::string& name) {
    save::WriteFileAtomic(LevelFile(name), level.WriteFile());
}

bool EditorSceneTest::Settle(int64_t maxFrames) {
    return StepUntil(
        [this] {
            // A missing session counts as not settled, so waiting goes on while the scene is being
            // replaced.
            const LdToolControl* tool = session();
            return tool && !tool->inTransition() && !GameLauncher::InLoadingState;
        },
        maxFrames);
}

bool EditorSceneTest::EditLevel(const std::string& name) {
    engine::Dispatch(nullptr, LDEvent::LoadLevel, name);
    // Settle tests its condition before it steps, so without this frame an editor that hasn't yet
    // begun to react would pass as settled.
    StepFrames(1);
    // Coming to rest is not enough: the editor may have settled in another mode, which counts as
    // failure.
    return Settle() && GameLauncher::GameMode == GameMode::LdEditLevel;
}

bool EditorSceneTest::CreateLevel() {
    engine::Dispatch(nullptr, LDEvent::CreateLevel);
    StepFrames(1);
    return Settle() && GameLauncher::GameMode == GameMode::LdEditLevel;
}

std::vector<std::string> EditorSceneTest::TraceOf(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : PlayTrace::Lines()) {
        // A line is a first word, a space, the kind, then the end or another space. For kind
        // "editor", "12 editor open" gives "editor open", while "12 editors" is refused because an
        // "s" follows the match. Lines with no space are skipped.
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.compare(space + 1, kind.size(), kind) != 0)
            continue;
        const size_t end = space + 1 + kind.size();
        if (end == line.size() || line[end] == ' ')
            lines.push_back(line.substr(space + 1));
    }
    return lines;
}

std::string EditorSceneTest::ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace engine::testing
