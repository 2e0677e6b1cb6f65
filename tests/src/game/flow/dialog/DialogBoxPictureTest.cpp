// The dialog box with a typed two-line text and its continue prompt, rendered headless and compared
// with the committed picture. Set ZURI_UPDATE_GOLDEN=1 to write a new picture after a deliberate
// change of the layer's layout or the drawing.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/render/RenderSystem.h"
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
#include "support/GoldenPicture.h"

#include <fstream>

using namespace engine;

namespace {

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

    engine::testing::ExpectScreenMatchesGolden("dialog_box.png", "dialog_box_actual.png");
}

} // namespace
