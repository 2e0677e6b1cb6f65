/*
 * Checks the layer table from three sides: the lookups between names, indices and masks, the
 * settings file that ships with the content, and the parser's handling of damaged entries. The
 * parser test builds a small file around one bad entry at a time and expects the sound entries
 * beside it to survive. A list of the wrong shape is a different case, where the built-in names
 * come back.
 */
#include "engine/core/Resources.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DSettings.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

class LayerNames : public engine::testing::EngineTest {};

TEST_F(LayerNames, NamesMasksAndTheDefaultQueryLayers) {
    // Lookups match the exact case, and both an unknown and an empty name give -1. The other way
    // round, an unnamed layer and an index outside 0..31 both give an empty string.
    EXPECT_EQ(LayerMask::NameToLayer("Platforms"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), PhysicsLayers::IgnoreRaycast);
    EXPECT_EQ(LayerMask::NameToLayer("platforms"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(29), "JellyBlock");
    EXPECT_EQ(LayerMask::LayerToName(5), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // Layers 8 and 29 set bits 0x00000100 and 0x20000000, which together make 0x20000100.
    EXPECT_EQ(LayerMask::GetMask({"Platforms", "JellyBlock"}), LayerMask(0x20000100u));
    const std::vector<std::string> fromContent{"Player", "Deadly"};
    EXPECT_EQ(LayerMask::GetMask(fromContent), LayerMask((1u << 3) | (1u << 14)));

    // An unknown name is reported and adds no bit, while the known name beside it still counts:
    // the result is bit 8 alone.
    ExpectError("LayerMask.GetMask: no layer is named \"Lava\"");
    EXPECT_EQ(LayerMask::GetMask({"Platforms", "Lava"}), LayerMask(1u << 8));
    EXPECT_EQ(CountLogs("Lava", LogLevel::Error), 1);

    // The complement has bit 2 alone, so the default query mask leaves out the Ignore Raycast
    // layer and no other.
    EXPECT_EQ(~Physics2D::DefaultRaycastLayers.value, 1u << 2);
    auto* object = GameObject::Create("hidden");
    object->SetLayer(PhysicsLayers::IgnoreRaycast);
    object->AddComponent<BoxCollider2D>();
    // The collider lies on the queried point in all three calls, so the result depends on its
    // layer and the mask. Moving it to the default layer makes it visible without an explicit
    // mask.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}, LayerMask::Everything()), nullptr);
    object->SetLayer(PhysicsLayers::Default);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}

// The shipped file and the named constants are one table.
TEST_F(LayerNames, TheShippedFileHoldsTheNamedLayers) {
    const auto path = Resources::ContentPath(Physics2DSettings::kContentFile);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const Physics2DSettings shipped = Physics2DSettings::Load(path);
    // Slots without a named constant stay empty, so an additional name in the file fails the
    // comparison just as a lacking one does.
    std::array<std::string, 32> expected;
    for (const NamedLayer& layer : PhysicsLayers::kNamed)
        expected[size_t(layer.index)] = layer.name;
    EXPECT_EQ(shipped.layerNames, expected);
    EXPECT_TRUE(shipped.queriesHitTriggers);
    // A full row means the layer collides with all 32, so the shipped file ignores no pair.
    for (uint32_t row : shipped.collisionMatrix)
        EXPECT_EQ(row, 0xFFFFFFFFu);
}

TEST_F(LayerNames, BadEntriesAreSkippedOneErrorEach) {
    struct Case {
        const char* name;
        const char* entry;
        const char* error;
    };
    // Each case adds one bad entry to a file that also names "Good" (4) and ignores Good against 0.
    const Case layerCases[] = {
        {"index 32", R"({"index": 32, "name": "Far"})", "the index is not 0..31"},
        {"negative index", R"({"index": -1, "name": "Far"})", "the index is not 0..31"},
        {"index repeated", R"({"index": 4, "name": "Again"})", "the index is named already"},
        {"name repeated", R"({"index": 6, "name": "Good"})", "the name is taken already"},
        {"empty name", R"({"index": 6, "name": ""})", "the name is empty"},
        {"not an entry", R"([6, "Six"])", "not an index and a name"},
    };
    const Case pairCases[] = {
        {"unknown name", R"(["Good", "Nowhere"])", "it names an unknown layer"},
        {"unnamed index", R"([99, 0])", "it names an unknown layer"},
        {"three sides", R"(["Good", "Default", "Good"])", "not two layers"},
    };
    // Puts the bad entry into either the layer list or the pair list. A failed ASSERT leaves this
    // lambda only, so the remaining cases still run.
    auto check = [&](const Case& test, bool inLayers) {
        SCOPED_TRACE(test.name);
        ClearLogs();
        // Doubled braces are literal braces to fmt. The bad entry follows a sound one, hence the
        // comma put in front of it.
        const std::string text = fmt::format(
            R"({{"layers": [{{"index": 0, "name": "Default"}}, {{"index": 4, "name": "Good"}}{}],
                "ignoreLayerCollisions": [["Good", "Default"]{}], "queriesHitTriggers": false}})",
            inLayers ? std::string(", ") + test.entry : "", inLayers ? "" : std::string(", ") + test.entry);
        ExpectError(test.error);
        const Physics2DSettings settings = Physics2DSettings::Parse(text, "bad file.json");
        const std::vector<std::string> errors = Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"bad file.json\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("#"), std::string::npos) << errors[0];
        EXPECT_EQ(settings.LayerOf("Good"), 4);
        // Two of the cases try to name layer 6 and are refused, so its slot must stay empty.
        EXPECT_EQ(settings.layerNames[6], "");
        EXPECT_EQ(settings.LayerOf("Far"), -1);
        EXPECT_EQ(settings.LayerOf("Platforms"), -1) << "the file's table replaces the built-in one";
        // One ignored pair clears a bit in both rows: row 4 loses bit 0 and row 0 loses bit 4.
        EXPECT_EQ(settings.collisionMatrix[4], ~1u);
        EXPECT_EQ(settings.collisionMatrix[0], ~(1u << 4));
        // The default is true, so false here shows that the rest of the file was still read.
        EXPECT_FALSE(settings.queriesHitTriggers);
    };
    for (const Case& test : layerCases)
        check(test, true);
    for (const Case& test : pairCases)
        check(test, false);

    // The wrong shape as a whole falls back to the defaults, names included.
    ExpectError("\"layers\" is not a list");
    const Physics2DSettings whole = Physics2DSettings::Parse(R"({"layers": {"0": "Default"}})", "shape.json");
    EXPECT_EQ(whole.LayerOf("Platforms"), 8);
}

} // namespace
