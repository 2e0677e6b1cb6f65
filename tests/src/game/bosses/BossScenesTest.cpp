// A boss scene's "BossJellyFishFlow" and "BossCube" fields: each missing object is reported by its
// field, and the tunables that would hang or divide by zero are refused with a warning naming them.

#include "game/bosses/BossScenes.h"

#include "game/bosses/BossCubeTemplate.h"
#include "game/bosses/BossJellyFishTemplate.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = engine::save::Json;

// Feeds JSON fields to the boss scene checks and reads back the lines they report.
// CheckJellyFishFlow returns problems for missing or malformed objects and adds warnings about
// tunables to a list passed in, while CheckCube returns problems alone. The tests start from a
// valid set of fields, spoil one entry at a time and use Names to look for a line about that
// entry. ReadPoint is tested apart, through the point it returns.
class BossScenesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BossJellyFishTemplate::Register();
        BossCubeTemplate::Register();
    }
    // Parsed anew on every call, so a case can spoil its copy without affecting the next one. It
    // has no "paddles", which the first test shows to be optional.
    static Json Good() {
        return Json::parse(
            R"({"type": "BossJellyFishFlow", "template": "Bosses/JellyFish", "spawnNode": [50, 50],
            "explosion": {"spheres": 4}, "bossDrop": {"position": [1, 2], "end": [1, 0], "dialog": "W02_S04"},
            "exitPortal": 108})");
    }
    // The colon is part of the match and the line must begin with it, so "paddles" does not match
    // a line about "paddles.left".
    static bool Names(const std::vector<std::string>& lines, const std::string& field) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(field + ":", 0) == 0; });
    }
};

TEST_F(BossScenesTest, EachMissingObjectIsReportedByItsField) {
    std::vector<std::string> warnings;
    EXPECT_TRUE(BossScenes::CheckJellyFishFlow(Good(), warnings).empty());
    EXPECT_TRUE(warnings.empty());
    struct Case {
        const char* field;
        Json value;
    };
    // A null value stands for removing the field; the others keep the field but give it a value of
    // the wrong kind or, for the template, an unknown path.
    const Case cases[] = {
        {"template", "Bosses/NoSuchBoss"}, {"spawnNode", "here"},        {"explosion", nullptr},
        {"bossDrop", Json::object()},      {"exitPortal", "the portal"}, {"paddles", "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Json fields = Good();
        if (c.value.is_null())
            fields.erase(c.field);
        else
            fields[c.field] = c.value;
        const std::vector<std::string> problems = BossScenes::CheckJellyFishFlow(fields, warnings);
        EXPECT_TRUE(Names(problems, c.field)) << ::testing::PrintToString(problems);
    }
    Json fields = Good();
    // One bad entry spoils its own side: "left" mixes a number with a string and is reported,
    // while "right" holds a plain number and must not be.
    fields["paddles"] = {{"left", Json::array({112, "a paddle"})}, {"right", Json::array({113})}};
    const std::vector<std::string> problems = BossScenes::CheckJellyFishFlow(fields, warnings);
    EXPECT_TRUE(Names(problems, "paddles.left")) << ::testing::PrintToString(problems);
    EXPECT_FALSE(Names(problems, "paddles.right"));
}

TEST_F(BossScenesTest, EachMissingPieceOfTheCubeIsReportedByItsField) {
    const Json good = Json::parse(R"({"type": "BossCube", "template": "Bosses/Cube", "spawnNode": [50, 52],
        "toasterAt": [44.5, 46.5], "toasterSlots": [201, 202], "toasterFacing": "RIGHT"})");
    // The unspoiled fields have to pass first, otherwise the count of one problem below would
    // prove nothing.
    EXPECT_TRUE(BossScenes::CheckCube(good).empty()) << ::testing::PrintToString(BossScenes::CheckCube(good));
    struct Case {
        const char* field;
        Json value;
    };
    const Case cases[] = {
        {"template", nullptr},   {"template", "Bosses/NoSuchBoss"}, {"spawnNode", Json::array({1})},
        {"toasterAt", nullptr},  {"toasterSlots", Json::array()},   {"toasterSlots", Json::array({201, "b"})},
        {"toasterFacing", "UP"},
    };
    for (const Case& c : cases) {
        // Some fields appear twice in the table, so the value is added to tell the cases apart.
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        Json fields = good;
        if (c.value.is_null())
            fields.erase(c.field);
        else
            fields[c.field] = c.value;
        const std::vector<std::string> problems = BossScenes::CheckCube(fields);
        EXPECT_TRUE(Names(problems, c.field)) << ::testing::PrintToString(problems);
        // Exactly one problem: a bad field must not set off complaints about the good ones.
        EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    }
}

TEST_F(BossScenesTest, TunablesThatWouldHangAreRefusedWithAWarningNamingThem) {
    Json fields = Good();
    // A zero speed, a negative speed, a zero time limit and an unknown name are to be warned
    // about; vulnerableTime is a usable value and must pass in silence.
    fields["tunables"] = {{"vAttackSpeed", 0},
                          {"normalMoveSpeed", -1},
                          {"attackAccumulateTimeMax", 0},
                          {"vulnerableTime", 3},
                          {"noSuchTunable", 1}};
    fields["explosion"]["spheres"] = 0;
    std::vector<std::string> warnings;
    // Bad tunables and a sphere count of 0 are warnings, not problems, so the list of problems
    // stays empty.
    EXPECT_TRUE(BossScenes::CheckJellyFishFlow(fields, warnings).empty());
    for (const char* field :
         {"tunables.vAttackSpeed", "tunables.normalMoveSpeed", "tunables.attackAccumulateTimeMax",
          "tunables.noSuchTunable", "explosion.spheres"})
        EXPECT_TRUE(Names(warnings, field)) << field;
    EXPECT_FALSE(Names(warnings, "tunables.vulnerableTime"));
}

TEST_F(BossScenesTest, APointBeyondAFloatOrNotANumberPairIsTheFallback) {
    // The three parts differ from each other and from 0, so a point taken only partly from the
    // fallback would show.
    const engine::Vector3 fallback{7, 8, 9};
    struct Case {
        const char* fields;
        engine::Vector3 expected;
    };
    // Two numbers give z 0, three give all parts. A float ends near 3.4e38, so 1e300 and -1e39 are
    // out of range although JSON can hold them, and one bad part discards the whole point: [1,
    // -1e39] gives 7, 8, 9.
    const Case cases[] = {
        {R"({"at": [1.5, -2]})", {1.5f, -2, 0}}, {R"({"at": [1, 2, 3]})", {1, 2, 3}},
        {R"({"at": [1e300, 2]})", fallback},     {R"({"at": [1, -1e39]})", fallback},
        {R"({"at": [1, 2, 1e300]})", fallback},  {R"({"at": [1]})", fallback},
        {R"({"at": ["1", 2]})", fallback},       {R"({})", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const engine::Vector3 point = BossScenes::ReadPoint(Json::parse(c.fields), "at", fallback);
        // Exact comparison works because the values used, such as 1.5 and -2, have exact float
        // forms.
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
        EXPECT_EQ(point.z, c.expected.z);
    }
}

} // namespace
