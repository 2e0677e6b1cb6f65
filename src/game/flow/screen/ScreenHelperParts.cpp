/*
 * Registers two parts with the level scene, whose callbacks build the helpers from the scene's
 * context. The fade and the screen arrows need a canvas and are left out without one, while the
 * world arrows are built either way.
 */
#include "game/flow/screen/ScreenHelperParts.h"

#include "game/flow/level/LevelScene.h"
#include "game/flow/screen/BlackOut.h"
#include "game/flow/screen/KittyTubeDirectionGui.h"
#include "game/flow/screen/OrientationSwitcher.h"
#include "game/flow/screen/TubeKittyDirectionArrow3D.h"
#include "game/ui/settings/MenuBuilder.h"

namespace ScreenHelperParts {

OrientationSwitcher* BuildScreenArrows(engine::GameObject* canvas) {
    engine::GameObject* layer = MenuBuilder::Node(canvas, kScreenArrowsLayer);
    MenuBuilder::Stretch(layer);
    // A tablet's wider screen shows bigger arrows further out; a phone keeps them small and close.
    struct Layout {
        const char* name;
        float arrowSize, spacing;
    };
    // The names must match those OrientationSwitcher looks up among its children. Each layout gets
    // its own set of arrows, with its own listener for the show event.
    for (const Layout& layout : {Layout{"Landscape", 28, 60}, Layout{"Portrait", 28, 60},
                                 Layout{"LandscapeTablet", 44, 92}, Layout{"PortraitTablet", 44, 92}}) {
        engine::GameObject* root = MenuBuilder::Node(layer, layout.name);
        MenuBuilder::Stretch(root);
        KittyTubeDirectionGui::Build(root, layout.arrowSize, layout.spacing);
    }
    // Added last, because the switcher's Awake needs the layouts in place: without Landscape or
    // Portrait it switches the whole layer off.
    return layer->AddComponent<OrientationSwitcher>();
}

void Register() {
    LevelScene::AddPart(kBlackOutPart, kBlackOutOrder, [](LevelScene::Context& context) {
        if (engine::GameObject* canvas = context.canvas.Get())
            BlackOut::Build(canvas);
    });
    LevelScene::AddPart(kArrowsPart, kArrowsOrder, [](LevelScene::Context& context) {
        TubeKittyDirectionArrow3D* arrows = TubeKittyDirectionArrow3D::Build();
        arrows->TraceArrows();
        if (engine::GameObject* canvas = context.canvas.Get())
            BuildScreenArrows(canvas);
    });
}

} // namespace ScreenHelperParts
