// The dialog box with a typed two-line text and its continue prompt, rendered headless and compared
// with the committed picture. Set ZURI_UPDATE_GOLDEN=1 to write a new picture after a deliberate
// change of the layer's layout or the drawing.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogBox.h"
#include "game/flow/dialog/DialogLayerPart.h"
#include "game/flow/dialog/DialogsGui.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// As the engine's golden picture: a pixel differs when a channel is off by more than 8, and at most
// 0.5 % of the pixels may (font rasterisers of other versions move a few edge pixels).
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingShare = 0.005;

class DialogBoxPicture : public engine::testing::EngineTest {};

TEST_F(DialogBoxPicture, ATypedTwoLineTextWithItsPromptMatchesTheCommittedPicture) {
    const auto terms = dataDir() / "terms.json";
    std::ofstream(terms) << R"({"languages": ["English"], "terms": {}})";
    Localization::Initialize(terms);
    GameSettings::instance()->LanguageKey = "English";
    // The prompt shows the keyboard's Interact glyph.
    ButtonPromptData::ForceInit();
    GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    ASSERT_TRUE(RenderSystem::Get().UseSurface(1280, 720));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    DialogsGui* gui = DialogLayerPart::Build(canvas);
    StepFrames(1);
    DialogSingleEntry line;
    line.character = "Duvev";
    line.showText = "Wake up, kitty. The sun is up!\nYour toast is waiting for you.";
    line.speed = 3;
    line.color = Color(1, 0.86f, 0.55f, 1);
    DialogEntrySet set;
    set.entries = {line};
    set.type = DialogType::Dialog;
    set.inputControlContinue = true;
    GameUtil::Dispatch(nullptr, GameEvent::ShowDialog, &set);
    StepSeconds(2);
    ASSERT_TRUE(gui->dialogBox->continueActionLabel->gameObject()->activeSelf());

    const fs::path golden = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/render/dialog_box.png";
    const fs::path out = fs::temp_directory_path() / "zuri-golden";
    fs::create_directories(out);
    const fs::path actualFile = out / "dialog_box_actual.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(actualFile, error)) << error;
    if (const char* update = std::getenv("ZURI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(actualFile, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << golden;
    }
    auto actual = Texture2D::LoadPNG(actualFile);
    auto expected = Texture2D::LoadPNG(golden);
    ASSERT_TRUE(actual && expected) << "no golden picture; run with ZURI_UPDATE_GOLDEN=1 once";
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    int differing = 0;
    for (int y = 0; y < actual->height(); ++y)
        for (int x = 0; x < actual->width(); ++x) {
            const Color32 a = actual->GetPixel(x, y);
            const Color32 g = expected->GetPixel(x, y);
            differing += std::abs(a.r - g.r) > kChannelTolerance || std::abs(a.g - g.g) > kChannelTolerance ||
                                 std::abs(a.b - g.b) > kChannelTolerance ||
                                 std::abs(a.a - g.a) > kChannelTolerance
                             ? 1
                             : 0;
        }
    const double share = double(differing) / double(actual->width() * actual->height());
    EXPECT_LE(share, kMaxDifferingShare) << differing << " pixels differ; see " << actualFile;
}

} // namespace
