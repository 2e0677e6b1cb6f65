/*
 * Serves two named scene events of the opening level: one starts the moving platforms, the other
 * empties a layer's grid. Build stores a reference to the level tool, and both handlers reach
 * their objects through it, so each does nothing once the tool is gone.
 */
#include "game/story/PfSliceTwo00PlatformLoader.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/story/StoryComponents.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    // The switch is read as a number, and whatever is not 0 turns it on; a scene that leaves it
    // out gets 1, so clearing is the default.
    const bool destroy = fields.Number("destroyAllBaseGate", 1, 0, 1) != 0;
    auto* loader =
        StoryComponents::CreateRoot(context, "Platform Loader")->AddComponent<PfSliceTwo00PlatformLoader>();
    loader->ldTool = context.tool;
    loader->destroyAllBaseGate = destroy;
}

} // namespace

void PfSliceTwo00PlatformLoader::Register() {
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& PfSliceTwo00PlatformLoader::Listeners() const {
    using F = PfSliceTwo00PlatformLoader;
    // Built on the first call and shared by every instance; it holds member functions, not object
    // state.
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

void PfSliceTwo00PlatformLoader::ActivateMovingPlatform() {
    LdToolControl* tool = ldTool.Get();
    if (!tool)
        return;
    for (MovingPlatformUnit* unit : tool->gameObject()->GetComponentsInChildren<MovingPlatformUnit>(true))
        unit->EnterPlayState();
}

void PfSliceTwo00PlatformLoader::Process() {
    if (!destroyAllBaseGate)
        return;
    LdToolControl* tool = ldTool.Get();
    LayerGridManager* layers = tool ? tool->layerManager.Get() : nullptr;
    // A lost tool and a missing layer manager both end here, as a null tool gives a null manager.
    if (!layers)
        return;
    GameUtil::DestroyAllChildren(layers->GetLayerGrid(UnitLayer::BaseGate).transform());
}

void PfSliceTwo00PlatformLoader::OnTriggerTargetEvent(std::string eventName, TriggerTarget* /*target*/) {
    if (eventName == "activate moving platform")
        ActivateMovingPlatform();
    else if (eventName == "load platforms")
        Process();
}
