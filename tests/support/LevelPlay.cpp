/*
 * Runs level-play tests on a fresh engine and records what happens in them. SetUp hooks a bus
 * observer that appends events to one list under the frame they came in, and EventCount reads that
 * list. The level tool and the input manager are made on first request and then remembered as
 * plain pointers, so TearDown must forget them before the next engine comes up. RunTwice relies on
 * this: it calls TearDown and SetUp itself between its two runs.
 */
#include "support/LevelPlay.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platformer/CharacterFile.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/level/LevelSceneTable.h"

#include <gtest/gtest.h>

namespace engine::testing {

LevelPlayTest::LevelPlayTest() = default;
LevelPlayTest::~LevelPlayTest() = default;

// The observer goes in last, so events sent while the classes and character files register are not
// in the record.
void LevelPlayTest::SetUp() {
    EngineTest::SetUp();
    ZuriCharacterClasses::Register();
    platformer::CharacterFile::RegisterAll();
    observer_ = BusObserver::Add([this](EventKey event, const EventArgs& args) {
        events_.push_back({Time::frameCount(), event.ToString(), BusObserver::FormatArgs(args)});
    });
}

// Undoes SetUp and the lazy members before the base fixture goes down. The pointers are only
// borrowed from components; one left set would make tool() or input() hand out an object of the
// engine just ended.
void LevelPlayTest::TearDown() {
    script_.reset();
    if (observer_ >= 0)
        BusObserver::Remove(observer_);
    observer_ = -1;
    events_.clear();
    tool_ = nullptr;
    input_ = nullptr;
    EngineTest::TearDown();
}

PlayerZuri* LevelPlayTest::SpawnCat(Vector3 position, const char* path) {
    std::shared_ptr<Template> source = Template::Load(path);
    if (!source)
        return nullptr;
    return Instantiate(*source, position, Quaternion::identity())->GetComponent<PlayerZuri>();
}

PlayerToast* LevelPlayTest::SpawnToast(Vector3 position) {
    std::shared_ptr<Template> source = Template::Load("Characters/Toast");
    if (!source)
        return nullptr;
    return Instantiate(*source, position, Quaternion::identity())->GetComponent<PlayerToast>();
}

// Later calls return the same tool, so units placed by separate calls share one grid. The tool and
// the layer manager point at each other, and both links are set before anyone sees the tool.
LdToolControl* LevelPlayTest::tool() {
    if (tool_)
        return tool_;
    // The shipped unit catalogue names the templates the tool builds.
    UnitSettings::InitSingleton();
    GameObject* root = GameObject::Create("Ld Tool");
    tool_ = root->AddComponent<LdToolControl>();
    auto* manager = GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    auto* world = GameObject::Create("World Grid", root->transform())->AddComponent<WorldGrid>();
    tool_->layerManager = manager;
    tool_->worldGrid = world;
    manager->tool = tool_;
    return tool_;
}

Unit* LevelPlayTest::Place(UnitType type, const GridRect& rect) {
    LdToolControl* control = tool();
    Unit* unit = control->Instantiate(type);
    if (!unit)
        return nullptr;
    // The unit gets its cells before the layer manager receives it.
    unit->InitUnitData(rect);
    control->layerManager->SetUnit(unit);
    return unit;
}

Unit* LevelPlayTest::PlaceWall(const GridRect& rect) {
    return Place(UnitType::Wall, rect);
}

ZuriInputManager* LevelPlayTest::input() {
    if (!input_)
        input_ = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    return input_;
}

bool LevelPlayTest::Script(const std::string& text) {
    input();
    return Keys(text);
}

// Text that does not parse fails the test without ending it and leaves the earlier script in
// force.
bool LevelPlayTest::Keys(const std::string& text) {
    std::string error;
    auto parsed = input::ScriptedInputBackend::Parse(text, "scenario", error);
    if (!parsed) {
        ADD_FAILURE() << error;
        return false;
    }
    // Dropped first so that the old and new backends never exist together; assignment alone would
    // build the new one while the old still lived.
    script_.reset();
    script_ = std::make_unique<input::ScriptedInputBackend>(std::move(*parsed));
    return true;
}

// A failed ASSERT leaves only this function, so the calling test goes on unless it checks for a
// fatal failure.
void LevelPlayTest::LoadLevelFile(const std::filesystem::path& file, bool refuseWarnings) {
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(file, error, warnings);
    ASSERT_TRUE(source) << error;
    if (refuseWarnings) {
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    LevelSceneTable::Register(*source);
    ASSERT_NE(LoadSceneNow(source->name, LoadSceneMode::Single), nullptr);
}

int LevelPlayTest::EventCount(const std::string& name) const {
    int count = 0;
    for (const EventRecord& record : events_)
        count += record.name == name;
    return count;
}

// Counts in the sound engine's own log, not in events_; entries with an operation other than
// "post" are passed over.
int LevelPlayTest::SoundPosts(const std::string& name) {
    int count = 0;
    for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
        count += record.operation == "post" && record.name == name;
    return count;
}

void LevelPlayTest::TraceCat(PlayerZuri* cat) {
    if (cat)
        PlayTrace::TrackPosition("cat", cat->gameObject());
}

// The first run uses the engine that SetUp already made, so whatever a test does before this call
// affects that run alone. The scenario must build its objects itself and keep no pointers between
// runs. Afterwards the second engine is still up: events() then tells of the second run, while the
// returned lines are from the first.
std::vector<std::string> LevelPlayTest::RunTwice(const std::function<void()>& scenario) {
    std::vector<std::string> traces[2];
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            TearDown();
            SetUp();
        }
        PlayTrace::OpenMemory();
        PlayTrace::SetDataFolder(dataDir());
        scenario();
        PlayTrace::Close();
        traces[run] = PlayTrace::Lines();
    }
    EXPECT_EQ(traces[0], traces[1]) << "two runs of one scenario differ";
    // Two empty traces would also be equal, so a scenario that recorded nothing has to fail here.
    EXPECT_FALSE(traces[0].empty());
    return traces[0];
}

} // namespace engine::testing
