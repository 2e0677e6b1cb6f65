/*
 * Builds the object tree of the dialog layer in code and wires its pieces together. Build works
 * from the outside in: the layer with manager and display, the area that bounds the box, then the
 * box with its label, icon and prompt. Only at the end are the finished pieces handed to the
 * DialogBox, and the box to the DialogsGui. Register installs this as a level scene part, which
 * does nothing when the scene has no canvas.
 */
#include "game/flow/dialog/DialogLayerPart.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"
#include "game/characters/ButtonPromptData.h"
#include "game/flow/dialog/DialogBox.h"
#include "game/flow/dialog/DialogsGui.h"
#include "game/flow/dialog/DialogsManager.h"
#include "game/flow/level/LevelScene.h"
#include "game/ui/settings/MenuBuilder.h"

using namespace engine;
using namespace engine::ui;

namespace DialogLayerPart {

namespace {

constexpr Vector2 kLargestBox{1100, 240};
constexpr float kIconSize = 72;
constexpr float kFontSize = 30;

} // namespace

DialogsGui* Build(GameObject* canvas) {
    GameObject* layer = MenuBuilder::Node(canvas, "Dialog Layer");
    RectTransform* root = MenuBuilder::Stretch(layer);
    layer->AddComponent<DialogsManager>();
    auto* gui = layer->AddComponent<DialogsGui>();
    gui->rootNode = root;

    // The largest box the text may take, at the bottom of the screen; the box grows upwards in it.
    GameObject* area = MenuBuilder::Node(layer, "Dialog Area");
    RectTransform* largest = MenuBuilder::Place(area, {0.5f, 0}, {0, 40 + kLargestBox.y / 2}, kLargestBox);

    GameObject* boxObject = MenuBuilder::Node(area, "Dialog Box");
    RectTransform* boxRect = MenuBuilder::Place(boxObject, {0.5f, 0}, {0, 0}, {400, 80});
    boxRect->pivot = {0.5f, 0};
    auto* group = boxObject->AddComponent<CanvasGroup>();
    // The box starts invisible; DialogsGui calls ShowCanvas for the first text line. Nothing in it
    // takes raycasts, since DialogsGui reads the pointer press straight from the input.
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* back = boxObject->AddComponent<RoundedImage>();
    back->cornerRadius = 18;
    back->color = MenuBuilder::kPanel;
    back->raycastTarget = false;
    auto* box = boxObject->AddComponent<DialogBox>();

    GameObject* labelObject = GameObject::Create("Label", boxObject->transform());
    MenuBuilder::Stretch(labelObject);
    auto* label = labelObject->AddComponent<Text>();
    label->fontSize = kFontSize;
    label->alignment = TextAnchor::UpperLeft;
    // The first margin is 72 + 40 = 112, which clears the icon's far edge at 24 + 72 = 96. The
    // last, 52, keeps the text above the continue prompt.
    label->margins = {kIconSize + 40, 24, 32, 52};
    label->raycastTarget = false;
    // Lines name keys by their prompt glyphs: without the sheet a cap would read as the glyph's name.
    label->spriteSheet = ButtonPromptData::GlyphSheet();
    auto* reveal = labelObject->AddComponent<TextReveal>();

    GameObject* icon = MenuBuilder::Node(boxObject, "Speaker Icon");
    RectTransform* iconRect =
        MenuBuilder::Place(icon, {0, 1}, {24 + kIconSize / 2, -24 - kIconSize / 2}, {kIconSize, kIconSize});
    // The position above is that of the centre, 24 + 36 = 60 from the left and top edges, which
    // leaves a gap of 24 on both sides.
    iconRect->pivot = {0.5f, 0.5f};
    auto* iconImage = icon->AddComponent<RoundedImage>();
    iconImage->cornerRadius = kIconSize / 2;
    iconImage->color = MenuBuilder::kAccent;
    iconImage->raycastTarget = false;

    Text* prompt = MenuBuilder::Label(boxObject, "Continue", {0, 0}, {260, 40}, TextAnchor::MiddleRight, 24);
    prompt->spriteSheet = ButtonPromptData::GlyphSheet();
    if (auto* rect = prompt->GetComponent<RectTransform>()) {
        // Both anchors move to the bottom right corner, so the prompt follows that corner when the
        // box changes size.
        rect->anchorMin = rect->anchorMax = {1, 0};
        rect->anchoredPosition = {-150, 26};
    }

    box->mainLabel = label;
    box->continueActionLabel = prompt;
    box->toastIconGo = icon;
    box->mainTF = boxRect;
    box->preferredTF = largest;
    box->canvasGroup = group;
    box->reveal = reveal;
    // The least height is 72 + 48 = 120: the icon with 24 above and below it.
    box->minimumSize = {0, kIconSize + 48};
    gui->dialogBox = box;
    return gui;
}

void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        if (GameObject* canvas = context.canvas.Get())
            Build(canvas);
    });
}

} // namespace DialogLayerPart
