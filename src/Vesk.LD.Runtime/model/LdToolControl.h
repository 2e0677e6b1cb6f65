#pragma once
// The level editor's controller that every level scene carries; the level model reaches the scene's
// grid manager, world grid, tile themes, edit flow, level loader and decorator through it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "Vesk.LD.Runtime/model/UnitType.h"

class LayerGridManager;
class WorldGrid;
class LdDataControl;
class LdEditCommandManager;
class LdDecorator;
class LdEditFlowControl;
class LdLevelAnalyzer;
class TileThemeControl;
class Unit;

class LdToolControl : public engine::Behaviour {
public:
    // The editor outlines its camera when a play test starts only while this holds; the settings
    // set it from their "Outline" option.
    static bool OutlineEnable;

    engine::Ref<LayerGridManager> layerManager;
    engine::Ref<WorldGrid> worldGrid;
    engine::Ref<TileThemeControl> tileThemeControl;
    // May be none.
    engine::Ref<LdEditFlowControl> editFlowControl;
    engine::Ref<LdDataControl> dataControl;
    engine::Ref<LdDecorator> decorator;
    // The undo record; none outside the editor's screens.
    engine::Ref<LdEditCommandManager> commander;
    // The unit-type panel and the rooms' ratio check of the quick actions; may be none.
    engine::Ref<LdLevelAnalyzer> levelAnalyzer;
    // The performance overlay a quick action shows and hides; may be none.
    engine::Ref<engine::GameObject> performanceOverlay;
    // Set by the authoring loader while it builds a level scene: units are made in UeLoadLevel then.
    bool authoringLoad = false;

    // A new unit of the kind from its catalogue template, under its layer's root, in its edit state;
    // none while a level is being loaded for the game (but for an authoring load) or when the kind
    // has no template.
    Unit* Instantiate(UnitType type);
    // Every unit of every layer into the mode of a level scene of the main game.
    void SetAllUnitsContainerMode();
    // Every unit of every layer marked changed.
    void MarkAllUnitsDirty();
};
