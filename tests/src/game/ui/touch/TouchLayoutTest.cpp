/*
 * Checks how touch control positions and scales are stored: the defaults, the round trip through a
 * save file, the limits on stored values and the handling of damaged text. Most tests build a set
 * of places or a raw save file, pass it through Write, Read or Parse, and compare the result with
 * Defaults. A refused value costs only that value, while unreadable text costs the whole layout.
 */
#include "game/ui/touch/TouchLayout.h"

#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

using namespace engine;

namespace {

class TouchLayoutTest : public engine::testing::EngineTest {};

// An unknown name gives kControls.size(), which is no control's index, so callers must pass a name
// that is in the table.
size_t IndexOf(std::string_view name) {
    for (size_t i = 0; i < TouchLayout::kControls.size(); ++i)
        if (name == TouchLayout::kControls[i].name)
            return i;
    return TouchLayout::kControls.size();
}

TEST_F(TouchLayoutTest, AFreshInstallPlacesEveryControlAtItsDefault) {
    const TouchLayout::Places places = TouchLayout::Parse("");
    EXPECT_EQ(places[IndexOf("touchJoystick")].position, Vector2(275.14f, 260.0f));
    EXPECT_EQ(places[IndexOf("jumpButton")].position, Vector2(-187.0f, 198.3f));
    EXPECT_EQ(places[IndexOf("slowMotionButton")].position, Vector2(-134.35f, -115.51f));
    for (const TouchControlPlace& place : places)
        EXPECT_EQ(place.scale, Vector3(1, 1, 1));
    EXPECT_EQ(TouchLayout::PositionKey("touchJoystick"), "touchJoystick position");
    EXPECT_EQ(TouchLayout::ScaleKey("touchJoystick"), "touchJoystick scale");
}

TEST_F(TouchLayoutTest, AWrittenLayoutReadsBackAndTenMinusStepsEndBelowZero) {
    TouchLayout::Places places = TouchLayout::Defaults();
    places[IndexOf("jumpButton")].position = {12.5f, -40};
    // Ten steps of 0.1 down from 1 in single precision end a hair below zero, as the editor's do.
    Vector3 scale{1, 1, 1};
    for (int i = 0; i < 10; ++i)
        scale = scale - Vector3(0.1f, 0.1f, 0.1f);
    // Proves the premise of the round trip: the stored scale really is negative, so reading it
    // back shows that a value just under zero is accepted.
    EXPECT_LT(scale.x, 0);
    places[IndexOf("swapButton")].scale = scale;
    auto file = save::SaveFile::New(save::SaveSettings::Raw(TouchLayout::FILE_PATH));
    TouchLayout::Write(file, places);
    // Each control has a position key and a scale key, so 18 entries stand for nine controls.
    // Adding a control changes this number.
    EXPECT_EQ(file.size(), 18u);
    EXPECT_EQ(TouchLayout::Read(file), places);
    EXPECT_EQ(TouchLayout::Parse(file.Serialize()), places);
}

TEST_F(TouchLayoutTest, RefusedValuesTakeTheirControlsDefaultWithAWarningEach) {
    auto file = save::SaveFile::New(save::SaveSettings::Raw(TouchLayout::FILE_PATH));
    // The save layer itself refuses to store a number that is not finite.
    file.Save("swapButton position", Vector2(10001, 0));
    // The position limits are inclusive: -10000 and 10000 pass, while the 10001 saved above is
    // refused.
    file.Save("interactButton position", Vector2(-10000, 10000));
    // One component out of range is enough to refuse the whole vector; here only y, at 10.5, is
    // over the limit of 10.
    file.Save("jumpButton scale", Vector3(1, 10.5f, 1));
    file.Save("swapButton scale", Vector3(-10, 10, 0));
    std::vector<std::string> warnings;
    const TouchLayout::Places places = TouchLayout::Read(file, &warnings);
    const TouchLayout::Places defaults = TouchLayout::Defaults();
    EXPECT_EQ(places[IndexOf("jumpButton")], defaults[IndexOf("jumpButton")]);
    // Position and scale are judged apart: swapButton loses its position but keeps its saved
    // scale.
    EXPECT_EQ(places[IndexOf("swapButton")].position, defaults[IndexOf("swapButton")].position);
    EXPECT_EQ(places[IndexOf("swapButton")].scale, Vector3(-10, 10, 0));
    EXPECT_EQ(places[IndexOf("interactButton")].position, Vector2(-10000, 10000));
    // One warning for swapButton's position and one for jumpButton's scale. Controls with no entry
    // in the file take their defaults silently.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(TouchLayoutTest, ADamagedFileGivesEveryDefaultAndOneWarning) {
    bool damaged = false;
    std::vector<std::string> warnings;
    const TouchLayout::Places places =
        TouchLayout::Parse("{\"touchJoystick position\": {\"type\"", &damaged, &warnings);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(places, TouchLayout::Defaults());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(TouchLayout::FILE_PATH), std::string::npos);
}

// The fuzz target's corpus: no input crashes, every control lands on the screen, "bad-*" is damaged.
TEST_F(TouchLayoutTest, FuzzCorpusReplays) {
    const auto files = engine::testing::ReadFuzzCorpus("touch_layout");
    // Without this an empty corpus would run the loop zero times and pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        bool damaged = false;
        const TouchLayout::Places places = TouchLayout::Parse(file.bytes, &damaged);
        EXPECT_EQ(damaged, file.damaged);
        for (const TouchControlPlace& place : places)
            EXPECT_TRUE(TouchLayout::Acceptable(place));
    }
}

} // namespace
