// The play trace: its argument forms, its end-of-frame watches, and the lines the engine's own
// facilities write (scene loads, warnings and errors, sound posts, save writes, haptics).

#include "engine/core/PlayTrace.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/save/SaveFile.h"
#include "engine/services/PhoneHaptics.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::PlayTrace;

namespace {

class PlayTraceTest : public engine::testing::EngineTest {
protected:
    // The trace is kept in memory so that Lines() can be compared whole. The data folder is what
    // lets paths below it be written without the machine's own prefix.
    void SetUp() override {
        EngineTest::SetUp();
        PlayTrace::OpenMemory();
        PlayTrace::SetDataFolder(dataDir());
    }
};

TEST_F(PlayTraceTest, ArgumentsHaveOneTextEach) {
    struct Number {
        double value;
        const char* text;
    };
    // Numbers get four decimals, and a result that rounds to zero loses its sign: -0.00004 gives
    // "0.0000", while -0.00005 still rounds to "-0.0001". Without this, equal runs could differ by
    // a minus sign alone.
    for (const Number& n :
         {Number{1.5, "1.5000"}, Number{-0.0, "0.0000"}, Number{-0.00004, "0.0000"},
          Number{-0.00005, "-0.0001"}, Number{-1.23456, "-1.2346"}, Number{1e7, "10000000.0000"},
          Number{std::numeric_limits<double>::quiet_NaN(), "nan"},
          Number{-std::numeric_limits<double>::infinity(), "-inf"}})
        EXPECT_EQ(PlayTrace::Number(n.value), n.text) << n.value;
    // Quotes, backslashes, newlines and tabs get a backslash form and the control byte 1 becomes
    // octal \001, so an argument can't break its line. The accented letter passes through
    // unchanged.
    EXPECT_EQ(PlayTrace::Quote("a \"b\"\\\n\t\x01 é"), "\"a \\\"b\\\"\\\\\\n\\t\\001 é\"");
    EXPECT_EQ(PlayTrace::Vector(engine::Vector2(1, -0.0f)), "(1.0000,0.0000)");
    EXPECT_EQ(PlayTrace::Vector(engine::Vector3(1, 2, 3)), "(1.0000,2.0000,3.0000)");
    EXPECT_EQ(PlayTrace::ObjectName(nullptr), "none");
    engine::GameObject* box = engine::GameObject::Create("Box \"1\"");
    EXPECT_EQ(PlayTrace::ObjectName(box->transform()), "\"Box \\\"1\\\"\"");
    engine::DestroyImmediate(box);
    // A path below the data folder loses that folder; one outside it, as in the next check, is
    // kept whole.
    EXPECT_EQ(PlayTrace::DataRelative(dataDir() / "Save V2" / "GameProgress1.es3"),
              "Save V2/GameProgress1.es3");
    EXPECT_EQ(PlayTrace::DataRelative("/elsewhere/x.json"), "/elsewhere/x.json");
}

TEST_F(PlayTraceTest, WatchesWriteAtTheEndOfAFrameWhenTheirTextChanged) {
    engine::GameObject* cat = engine::GameObject::Create("Cat");
    PlayTrace::TrackPosition("cat", cat);
    int mode = 0;
    // The watch captures the local mode by reference, so it has to be removed before this test
    // returns. An empty optional means there is nothing to write this frame.
    const int watch = PlayTrace::AddWatch("mode", [&]() -> std::optional<std::string> {
        return mode < 0 ? std::nullopt : std::optional<std::string>(std::to_string(mode));
    });
    StepFrames(1);
    // Change is judged on the rounded text: 1.00001 and -0.00001 are written as 1.0000 0.0000.
    // Mode is still 0 in this frame, so it adds no second line.
    cat->transform()->SetPosition({1.00001f, -0.00001f, 0});
    StepFrames(1);
    cat->transform()->SetPosition({1.25f, 2, 0});
    // Frame 3 gets no mode line, and going back to 0 in frame 4 writes none either: the empty
    // answer doesn't make the watch forget its last text.
    mode = -1;
    StepFrames(1);
    mode = 0;
    StepFrames(1);
    PlayTrace::RemoveWatch(watch);
    // A watch still in place would write "mode 4" in frame 5. With it removed and the cat
    // destroyed, that frame holds the end line alone.
    mode = 4;
    engine::DestroyImmediate(cat);
    StepFrames(1);
    PlayTrace::Close();
    EXPECT_EQ(PlayTrace::Lines(),
              (std::vector<std::string>{"1 pos cat 0.0000 0.0000", "1 mode 0", "2 pos cat 1.0000 0.0000",
                                        "3 pos cat 1.2500 2.0000", "5 end"}));
    // Writing after Close is ignored, so the count stays at the five lines compared above.
    PlayTrace::Write("after", "close");
    EXPECT_EQ(PlayTrace::Lines().size(), 5u);
}

TEST_F(PlayTraceTest, AWatchOwnedByAnObjectGoesWithItSoReloadsLeaveNoneBehind) {
    const size_t before = PlayTrace::WatchCount();
    // A scene made and unloaded many times: each copy tracks its cat and owns a watch of its own.
    for (int round = 0; round < 50; ++round) {
        // The same two watch names come back in every round, but they belong to a new cat, so what
        // an earlier round wrote doesn't silence them.
        engine::GameObject* cat = engine::GameObject::Create("Cat");
        PlayTrace::TrackPosition("cat", cat);
        // The owner is handed over with the watch and ties its life to the cat's; no RemoveWatch
        // call follows for it.
        PlayTrace::AddWatch("tail", engine::Ref<engine::Object>(cat),
                            [] { return std::optional<std::string>("up"); });
        StepFrames(1);
        engine::DestroyImmediate(cat);
        // This frame runs with the owner gone, and the tail watch must add no line in it.
        StepFrames(1);
    }
    EXPECT_EQ(PlayTrace::WatchCount(), before);
    // An unowned watch stays until it is removed.
    const int kept = PlayTrace::AddWatch("mode", [] { return std::optional<std::string>("0"); });
    StepFrames(1);
    EXPECT_EQ(PlayTrace::WatchCount(), before + 1);
    PlayTrace::RemoveWatch(kept);
    PlayTrace::Close();
    // Each copy's watch wrote its first text once, while its owner stood.
    const std::vector<std::string> lines = PlayTrace::Lines();
    // The text is "up" in every round, yet 50 lines are expected: the last text is remembered per
    // watch, not per name.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.ends_with(" tail up"); }),
              50);
}

TEST_F(PlayTraceTest, EngineFacilitiesWriteTheirHappenings) {
    RegisterScene("Room", [](engine::Scene&) { engine::GameObject::Create("Speaker"); });
    engine::SceneManager::LoadSceneAsync("Room");
    // The load takes effect during this step, so the scene's line and everything posted before the
    // next step carry frame number 1.
    StepFrames(1);
    engine::GameObject* speaker = engine::GameObject::Find("Speaker");
    ASSERT_NE(speaker, nullptr);
    engine::audio::SoundEngine::Get().PostEvent("Play_sfx_meow", speaker);
    // A sound posted without an object is traced with "none" in place of the quoted name.
    engine::audio::SoundEngine::Get().PostEvent("Play_bgm", nullptr);
    engine::Log::Info("not traced");
    // The trace takes warnings whatever the log shows.
    const engine::LogLevel shown = engine::Log::minimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // The message holds the full path, but the trace replaces the data folder with <data>, which
    // keeps the line the same on any machine.
    engine::Log::Warning("careful with {}", (dataDir() / "x").string());
    engine::Log::SetMinimumLevel(shown);
    EXPECT_FALSE(HasLog("careful"));
    ExpectError("it broke");
    engine::Log::Error("it broke");
    engine::save::SaveFile file(engine::save::SaveSettings::Raw("Save V2/Slot.json"));
    // Save followed by Sync gives a single save line, naming the file and not the key.
    file.Save("level", 3);
    file.Sync();
    engine::services::PhoneHaptics::Get().PlayPreset(engine::services::PhoneHaptics::Preset::HeavyImpact);
    engine::services::PhoneHaptics::Get().PlayConstant(0.5f, 0.25f, 1);
    // Unloading also waits for a step, so its line is stamped 2, as is the end line.
    engine::SceneManager::UnloadSceneAsync("Room");
    StepFrames(1);
    PlayTrace::Close();
    EXPECT_EQ(PlayTrace::Lines(), (std::vector<std::string>{
                                      "1 scene loaded \"Room\"",
                                      "1 sound Play_sfx_meow \"Speaker\"",
                                      "1 sound Play_bgm none",
                                      "1 log warning \"careful with <data>/x\"",
                                      "1 log error \"it broke\"",
                                      "1 save \"Save V2/Slot.json\"",
                                      "1 haptic preset HeavyImpact",
                                      "1 haptic constant 0.5000 0.2500 1.0000",
                                      "2 scene unloaded \"Room\"",
                                      "2 end",
                                  }));
}

} // namespace
