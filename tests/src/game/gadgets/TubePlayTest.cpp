// Cat tubes on the level-play fixture: the body enters at a mouth's fraction, travels to the far end
// and squeezes out of a free mouth, turns back from a blocked one and comes out where it went in; a
// tube of one tile neither crashes nor draws; the drawn window follows the body and never grows past
// its longest; a squeeze given up stops the window collapsing.

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/tubes/TubeEntrance.h"
#include "game/gadgets/tubes/TubeEntranceUnit.h"
#include "game/gadgets/tubes/TubeKitty.h"
#include "game/gadgets/tubes/TubeKittyRenderer.h"
#include "game/gadgets/tubes/TubeUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include "Vesk.LD.Runtime/model/LevelData.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class TubePlay : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    // A tube through the 2 × 2 tiles starting at those cells, its ends on the end tiles' centres.
    TubeUnit* MakeTube(const std::vector<Vector2Int>& starts) {
        auto* unit = Instantiate(*Template::Load(TubeUnit::kTemplatePath))->GetComponent<TubeUnit>();
        unit->InitUnitData(GridRect(starts.front(), starts.front() + Vector2Int(1, 1)));
        unit->ToggleState(SplineBaseUnit::TOGGLE_HEAD_OFFSET, 1);
        unit->ToggleState(SplineBaseUnit::TOGGLE_TAIL_OFFSET, 1);
        std::vector<GridRect> tiles;
        for (Vector2Int start : starts)
            tiles.emplace_back(start, start + Vector2Int(1, 1));
        unit->SetCoordinateList(tiles);
        unit->UpdateVisual();
        return unit;
    }
    static TubeEntrance* Mouth(TubeUnit* tube, int end) {
        return tube->headUnits[static_cast<size_t>(end)]->GetComponent<TubeEntrance>();
    }
    std::vector<std::string> ExitsThrough() const {
        std::vector<std::string> mouths;
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.ExitTubeEntrance")
                mouths.push_back(record.args);
        return mouths;
    }
};

TEST_F(TubePlay, MeshRepeatsAndTheEntranceFraction) {
    struct Row {
        std::size_t tiles;
        int repeats;
    };
    for (const Row& row : {Row{1, 4}, Row{2, 8}, Row{10, 40}, Row{50, 200}, Row{60, 200}})
        EXPECT_EQ(TubeUnit::MeshRepeats(row.tiles), row.repeats) << row.tiles;

    TubeUnit* tube = MakeTube({{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    EXPECT_EQ(tube->tubeRenderer->repeat, 16);
    TubeKitty* body = tube->tubeKitty.Get();
    struct Entry {
        double fraction;
        bool forward;
    };
    for (const Entry& entry : {Entry{0, true}, Entry{0.49, true}, Entry{0.5, false}, Entry{1, false}}) {
        body->OnEnterTube(entry.fraction);
        EXPECT_EQ(body->isMovingForward(), entry.forward) << entry.fraction;
        // The first moment after entering runs at 1.6 times the speed.
        EXPECT_FLOAT_EQ(body->animationSpeedModifier, TubeKitty::enterSpeedUp);
        body->Disable();
    }
}

TEST_F(TubePlay, TheBodyTravelsAndSqueezesOutOfTheFarMouth) {
    TubeUnit* tube = MakeTube({{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    // The mouths face out of the tube at both ends.
    EXPECT_EQ(Mouth(tube, 0)->exitDirection(), Direction::LEFT);
    EXPECT_EQ(Mouth(tube, 1)->exitDirection(), Direction::RIGHT);
    Mouth(tube, 0)->Enter();
    EXPECT_EQ(EventCount("GameEvent.TubeKittyActive"), 1);
    TubeKitty* body = tube->tubeKitty.Get();
    TubeKittyRenderer* drawing = tube->tubeKittyRenderer.Get();
    // 6 units at 2 per second, a little faster at first, then the 0.5 s squeeze.
    bool windowHeld = true;
    double lastLerp = body->lerp();
    for (int frame = 0; frame < 250 && ExitsThrough().empty(); ++frame) {
        StepFrames(1);
        if (!drawing->isActiveAndEnabled())
            continue;
        const double s = body->lerp();
        windowHeld &= drawing->clipTo() - drawing->clipFrom() <= drawing->unitMaxLength + 1e-4;
        if (s > lastLerp)
            windowHeld &= drawing->clipTo() + 1e-4 >= std::min(s + drawing->unitLength / 2, 1.0);
        lastLerp = s;
    }
    EXPECT_TRUE(windowHeld);
    EXPECT_EQ(ExitsThrough(), (std::vector<std::string>{"\"Tail\""}));
    EXPECT_FALSE(body->isActiveAndEnabled());
    EXPECT_FALSE(drawing->isActiveAndEnabled());
    EXPECT_FALSE(tube->tubeKittyRenderer->bodyMesh->isActiveAndEnabled());
    const int64_t exited = events().back().frame;
    // Travel ends a little under 3 s (the entry burst) and the squeeze adds 32 frames.
    EXPECT_GT(exited, 32 + 150);
    EXPECT_LT(exited, 32 + 200);
}

TEST_F(TubePlay, ABlockedFarMouthSendsTheBodyBackOutWhereItWentIn) {
    TubeUnit* tube = MakeTube({{0, 0}, {2, 0}, {4, 0}});
    // A wall right outside the far mouth.
    MakeBlock("Wall", {5.9f, 1}, {0.4f, 2});
    Mouth(tube, 0)->Enter();
    StepUntil([&] { return !ExitsThrough().empty(); }, 600);
    EXPECT_EQ(ExitsThrough(), (std::vector<std::string>{"\"Head\""}));
    EXPECT_FALSE(tube->tubeKitty->isMovingForward());
}

TEST_F(TubePlay, AOneTileTubeNeitherCrashesNorDraws) {
    TubeUnit* tube = MakeTube({{0, 0}});
    EXPECT_LE(tube->tubeKitty->SplineLength(), 1e-5f);
    Mouth(tube, 0)->Enter();
    StepFrames(1);
    EXPECT_FALSE(tube->tubeKittyRenderer->HasWindow());
    EXPECT_FALSE(tube->tubeKittyRenderer->bodyMesh->isActiveAndEnabled());
    EXPECT_EQ(tube->tubeRenderer->SampleCount(), 0);
    // Travelled at once: out through its mouth after the squeeze.
    StepUntil([&] { return !ExitsThrough().empty(); }, 100);
    EXPECT_EQ(ExitsThrough().size(), 1u);
}

TEST_F(TubePlay, ASqueezeGivenUpStopsTheWindowCollapsing) {
    TubeUnit* tube = MakeTube({{0, 0}, {2, 0}, {4, 0}});
    Mouth(tube, 0)->Enter();
    StepUntil([&] { return tube->tubeKitty->isTryingToExitTube(); }, 400);
    ASSERT_TRUE(tube->tubeKittyRenderer->shrinking);
    tube->tubeKitty->CancelExitTube();
    EXPECT_FALSE(tube->tubeKittyRenderer->shrinking);
    EXPECT_FLOAT_EQ(tube->tubeKittyRenderer->smoothTime, tube->tubeKittyRenderer->moveSmoothTime);
    EXPECT_EQ(Mouth(tube, 1)->visualTF->localScale(), Vector3::one());
}

TEST_F(TubePlay, ManualTravelStandsWithoutInputAndReversingCancelsTheSqueeze) {
    input();
    TubeUnit* tube = MakeTube({{0, 0}, {2, 0}, {4, 0}});
    TubeKitty* body = tube->tubeKitty.Get();
    body->useManualInput = true;
    Mouth(tube, 0)->Enter();
    StepFrames(10);
    EXPECT_DOUBLE_EQ(body->lerp(), 0.0);
    ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
    StepUntil([&] { return body->isTryingToExitTube(); }, 400);
    ASSERT_TRUE(tube->tubeKittyRenderer->shrinking);
    // Pushed back during the squeeze: the body turns round, the squeeze and the shrinking end.
    ASSERT_TRUE(
        Script(fmt::format("{} key up D\n{} key down A\n", Time::frameCount() + 1, Time::frameCount() + 1)));
    StepFrames(3);
    EXPECT_FALSE(body->isMovingForward());
    EXPECT_FALSE(body->isTryingToExitTube());
    EXPECT_FALSE(tube->tubeKittyRenderer->shrinking);
    StepSeconds(1);
    EXPECT_TRUE(ExitsThrough().empty());
    EXPECT_LT(body->lerp(), 1.0);
}

// Writes the shipped gadget levels edited by hand back in the level model's own form:
//   ./build/test_src_game_gadgets --gtest_also_run_disabled_tests --gtest_filter='*CanonicalGadgetLevels'
TEST(GadgetLevelFiles, DISABLED_CanonicalGadgetLevels) {
    for (const char* name : {"Gates", "Toasters", "Tubes"}) {
        const std::filesystem::path file =
            std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels/Gadgets" / name / "main.zlv";
        std::stringstream bytes;
        bytes << std::ifstream(file, std::ios::binary).rdbuf();
        const auto level = LevelData::ReadFile(bytes.str(), file.string());
        ASSERT_TRUE(level) << file;
        level->allUnitsbounds = level->GetAllUnitsBound();
        std::ofstream(file, std::ios::binary) << level->WriteFile();
    }
}

} // namespace
