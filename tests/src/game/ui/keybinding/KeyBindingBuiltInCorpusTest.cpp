// Replays the shipped key presets' fuzz corpus: each file stands as the content's "Keymap 1.json"; a
// damaged one ("bad-*") is refused whole, a sound one reads with its bad maps left out, and choosing
// it leaves a known layout and a keyboard map in force.

#include "game/ui/keybinding/KeyBindingDataStore.h"

#include "engine/input/InputMapping.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class KeyBindingBuiltInCorpus : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        unsetenv("ZURI_CONTENT_DIR");
        EngineTest::TearDown();
    }
};

TEST_F(KeyBindingBuiltInCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("key_binding_built_in");
    ASSERT_GE(files.size(), 10u);
    GameSettings::instance()->KeyBindingPreset = 1;
    KeyBindingDataStore::Install();
    KeyBindingDataStore* store = KeyBindingDataStore::instance();
    engine::input::InputPlayer& player = engine::input::InputMapping::Get().GetPlayer(0);
    // The catalogue of actions is the real content's; the presets come from a scratch one.
    const fs::path content = dataDir() / "content";
    fs::create_directories(content / KeyBindingDataStore::BUILT_IN_FOLDER);
    setenv("ZURI_CONTENT_DIR", content.c_str(), 1);
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        std::ofstream(KeyBindingDataStore::GetBuiltInPath(1), std::ios::binary | std::ios::trunc) << bytes;
        std::vector<std::string> problems;
        const auto preset = KeyBindingDataStore::ReadBuiltIn(1, player.catalog(), problems);
        EXPECT_EQ(preset.has_value(), !damaged);
        if (name.rfind("shipped-", 0) == 0) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        for (const std::string& problem : problems)
            EXPECT_EQ(problem.rfind("Keymap 1.json", 0), 0u) << problem;
        EXPECT_EQ(store->LoadBuiltIn(1), !damaged);
        const int layout = int(KeyBindingDataStore::KeyBindingLayoutType);
        EXPECT_TRUE(layout >= 0 && layout <= 4) << layout;
        EXPECT_NE(player.FindControllerMap(engine::input::ControllerKind::Keyboard, 0, 0), nullptr);
    }
}

} // namespace
