#include "game/flow/screen/ScreenHelperParts.h"

#include "game/flow/level/LevelScene.h"
#include "game/flow/screen/BlackOut.h"
#include "game/flow/screen/KittyTubeDirectionGui.h"
#include "game/flow/screen/TubeKittyDirectionArrow3D.h"

namespace ScreenHelperParts {

void Register() {
    LevelScene::AddPart(kBlackOutPart, kBlackOutOrder, [](LevelScene::Context& context) {
        if (engine::GameObject* canvas = context.canvas.Get())
            BlackOut::Build(canvas);
    });
    LevelScene::AddPart(kArrowsPart, kArrowsOrder, [](LevelScene::Context& context) {
        TubeKittyDirectionArrow3D::Build();
        if (engine::GameObject* canvas = context.canvas.Get())
            KittyTubeDirectionGui::Build(canvas);
    });
}

} // namespace ScreenHelperParts
