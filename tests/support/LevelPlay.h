#pragma once
// The game's level-play fixture: the game's character classes and the shipped character files
// registered, a level built through the level model (tool control, layer grid manager, world grid,
// units placed by the tool), the cat and the toast built from their templates, the game's input
// manager driven by input-script text, and every event and sound of the run recorded. Play is
// observed only through positions, events, sounds and the play trace ("F event GameEvent.NAME ARGS",
// "F sound NAME \"OBJECT\"", "F pos cat X Y" on change, "F end"); `RunTwice` runs a scenario in two
// fresh engines and asserts that both give one trace.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LayerGridManager;
class LdToolControl;
class PlayerToast;
class PlayerZuri;
class Unit;
class WorldGrid;
class ZuriInputManager;

namespace engine::input {
class ScriptedInputBackend;
}

namespace engine::testing {

class LevelPlayTest : public EngineTest {
protected:
    struct EventRecord {
        int64_t frame = 0;
        // "GameEvent.KillPlayer".
        std::string name;
        std::string args;
    };

    LevelPlayTest();
    ~LevelPlayTest() override;
    void SetUp() override;
    void TearDown() override;

    // From the shipped "Characters/Cat" (or "Characters/Copy Cat") and "Characters/Toast".
    PlayerZuri* SpawnCat(Vector3 position, const char* path = "Characters/Cat");
    PlayerToast* SpawnToast(Vector3 position);

    // The level model: made on first use.
    LdToolControl* tool();
    // A unit of the kind placed by the tool over the cells, with a fresh record.
    Unit* Place(UnitType type, const GridRect& rect);
    Unit* PlaceWall(const GridRect& rect);

    // The game's input manager, fed by an input script ("FRAME key down D" lines); false with the
    // script's error logged.
    ZuriInputManager* input();
    bool Script(const std::string& text);
    // The same for a level scene, which makes its own input manager.
    bool Keys(const std::string& text);

    // Reads the level file as the level scene table does, registers it and loads it as the only scene;
    // with `refuseWarnings` a warning of the read fails the test.
    void LoadLevelFile(const std::filesystem::path& file, bool refuseWarnings = false);

    const std::vector<EventRecord>& events() const { return events_; }
    // How often the event of that name ("GameEvent.KillPlayer") was sent.
    int EventCount(const std::string& name) const;
    // How often a sound event of that name was posted.
    static int SoundPosts(const std::string& name);

    // Runs `scenario` (which builds its level, places its characters and steps frames) in two fresh
    // engines with the trace kept in memory and the cat's position tracked, asserts that the two
    // traces are equal and answers the first.
    std::vector<std::string> RunTwice(const std::function<void()>& scenario);
    // Marks the cat whose position the trace follows.
    void TraceCat(PlayerZuri* cat);

private:
    std::vector<EventRecord> events_;
    int observer_ = -1;
    LdToolControl* tool_ = nullptr;
    ZuriInputManager* input_ = nullptr;
    std::unique_ptr<input::ScriptedInputBackend> script_;
};

} // namespace engine::testing
