// Writes the level-units fuzz seeds of the launchers and surfaces (replayed by the corpus test); run by
// hand after a change of their records:
//   ./build/test_src_game_gadgets --gtest_also_run_disabled_tests --gtest_filter='*WriteLauncherSeeds'

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds two levels in memory and saves each as a seed file in the source tree's level_units
// corpus. Record fills in one unit, AddUnit collects the units in a LevelData, and the write
// lambda serializes the finished level. Nothing is asserted here: the checks happen when
// LevelUnitsCorpusTest.cpp replays the folder. A unit given no toggles gets no intDict at all, so
// the seeds hold records both with and without one.
UnitData Record(int32_t uid, UnitType type, GridRect rect, UnitIntDict toggles = {}) {
    UnitData data;
    data.uid = uid;
    data.type = type;
    data.gridRect = rect;
    if (!toggles.empty())
        data.intDict = std::make_shared<UnitIntDict>(std::move(toggles));
    return data;
}

// The DISABLED_ prefix makes GoogleTest skip this in a normal run, so ordinary test runs do not
// rewrite the corpus.
TEST(LauncherSeeds, DISABLED_WriteLauncherSeeds) {
    const fs::path corpus = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/level_units";
    fs::create_directories(corpus);
    // Binary mode keeps line-end translation out of the serialized bytes. The temporary stream
    // closes at the end of the statement, and an existing seed of the same name is replaced.
    const auto write = [&](const std::string& name, const LevelData& level) {
        std::ofstream(corpus / name, std::ios::binary) << level.WriteFile();
    };
    // Launchers facing every way (and past the menu), walls of one cell, a probe facing past its menu.
    LevelData launchers("Launchers");
    int32_t uid = 1;
    for (int facing : {0, 1, 2, 3, 7, -1}) {
        // Taken before the uid++ calls below, so the five units of one pass share a column. Each
        // pass uses five uids: uid 1 gives x 4, uid 6 gives x 24, and the last pass starts at uid
        // 26 with x 104.
        const int x = uid * 4;
        launchers.AddUnit(Record(uid++, UnitType::Toaster, GridRect(x, 0), {{"direction 4", facing}}));
        launchers.AddUnit(Record(uid++, UnitType::ToastTrigger, GridRect(x, 2), {{"direction 4", facing}}));
        launchers.AddUnit(Record(uid++, UnitType::ButterPaddle, GridRect({x, 4}, {x + 2, 4}),
                                 {{"direction 4", facing}, {"bottom visible", facing}}));
        launchers.AddUnit(Record(uid++, UnitType::ToastSlotButton, GridRect(x, 6),
                                 {{"direction 4", facing}, {"type", facing}}));
        launchers.AddUnit(Record(uid++, UnitType::ToastHoldButton, GridRect({x, 7}, {x + 1, 7}),
                                 {{"direction 4", facing}, {"for ice", facing}, {"for paddle", facing}}));
    }
    // The loop leaves uid at 31, so these single units run from 31 to 41 and no uid repeats within
    // the level.
    launchers.AddUnit(Record(uid++, UnitType::ToastButton, GridRect(18, 8), {{"button type", 9}}));
    launchers.AddUnit(Record(uid++, UnitType::ToastSwitchButton, GridRect(19, 8), {{"button type", -2}}));
    launchers.AddUnit(Record(uid++, UnitType::WallPasser, GridRect({0, 8}, {2, 8}), {{"direction 2", 5}}));
    launchers.AddUnit(
        Record(uid++, UnitType::CloudWall, GridRect(4, 8), {{"inverse", 3}, {"inside wall", 9}}));
    launchers.AddUnit(Record(uid++, UnitType::Deadly, GridRect(6, 8)));
    launchers.AddUnit(Record(uid++, UnitType::JellyBlock, GridRect(8, 8)));
    launchers.AddUnit(Record(uid++, UnitType::Scracher, GridRect(10, 8), {{"flip side", 4}}));
    launchers.AddUnit(Record(uid++, UnitType::Glass, GridRect(12, 8)));
    launchers.AddUnit(Record(uid++, UnitType::Damagable, GridRect(14, 8)));
    launchers.AddUnit(Record(uid++, UnitType::Prop, GridRect(16, 8)));
    launchers.AddUnit(
        Record(uid++, UnitType::ToastTrajectoryProbe, GridRect({20, 8}, {23, 15}), {{"facing", 5}}));
    write("launchers.zlv", launchers);

    // Huge strips within the level limits.
    LevelData huge("Huge surfaces");
    // Corners are inclusive, so this strip is 401 cells tall and the next one 401 wide.
    huge.AddUnit(Record(1, UnitType::Scracher, GridRect({0, -200}, {0, 200})));
    huge.AddUnit(Record(2, UnitType::Scracher, GridRect({-200, 300}, {200, 300})));
    huge.AddUnit(Record(3, UnitType::CloudWall, GridRect({10, -100}, {12, 100})));
    huge.AddUnit(Record(4, UnitType::ToastTrajectoryProbe, GridRect({20, -100}, {24, 100})));
    write("huge-surfaces.zlv", huge);
}

} // namespace
