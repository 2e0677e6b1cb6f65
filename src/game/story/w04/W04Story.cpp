/*
 * Builds world four's three story components from their JSON. Register ties each type name to a
 * builder, which reads the fields, creates the flow on a root object and makes the shapes it plays
 * with. The ending and metal head flows get Refs to their objects, which start hidden until an
 * event shows them. The begin flow gets none: its cats are reached through a game event.
 */
#include "game/story/w04/W04Story.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/presentation/CopyCatForShow.h"
#include "game/story/StoryComponents.h"
#include "game/story/w04/PfMetalCatHead.h"
#include "game/story/w04/PfW04BeginDurezo.h"
#include "game/story/w04/PfW04EndingDurezo.h"

#include <string>
#include <vector>

namespace {

// Shapes are root objects, so the position is in world space and no shape moves along with
// another.
engine::GameObject* Shape(const LevelScene::Context& context, const char* name, engine::Vector3 at,
                          engine::Vector2 size, engine::Color color) {
    engine::GameObject* object = StoryComponents::CreateRoot(context, name);
    object->transform()->SetPosition(at);
    auto* shape = object->AddComponent<engine::SpriteRenderer>();
    shape->size = size;
    shape->color = color;
    return object;
}

void BuildBegin(LevelScene::Context& context, const engine::save::Json& json) {
    // The copy cats that set off on the scene's word: each a show cat at one of "copyCats".
    std::vector<engine::Vector3> starts;
    // The list may be left out: then no cats are made, but the flow still is.
    if (auto it = json.find("copyCats"); it != json.end()) {
        // An empty list and one of 16 entries pass; 17 entries or a value that isn't a list are
        // refused.
        if (!it->is_array() || it->size() > 16)
            StoryComponents::Fields(json, context).Fail("copyCats", "not a list of at most 16 positions");
        for (size_t i = 0; i < it->size(); ++i) {
            // Fields reads by key, so each bare entry is wrapped in an object of its own under
            // "copyCats" to go through the same vector parsing as other fields.
            const engine::save::Json one{{"copyCats", (*it)[i]}};
            const StoryComponents::Fields fields(one, context);
            const engine::Vector3 at = fields.Vector("copyCats", {});
            starts.push_back(at);
        }
    }
    StoryComponents::CreateRoot(context, "W04 Begin Durezo")->AddComponent<PfW04BeginDurezo>();
    // Runs only after the whole list has been read, so objects are created from positions already
    // parsed.
    for (size_t i = 0; i < starts.size(); ++i) {
        engine::GameObject* cat =
            Shape(context, "Copy Cat For Show", starts[i], {1, 1}, {0.35f, 0.35f, 0.4f, 1});
        engine::GameObject::Create("Model", cat->transform())->AddComponent<engine::Animator>();
        auto* show = cat->AddComponent<CopyCatForShow>();
        // These cats wait for the event, as the flow has no Ref to them. The ending's cat doesn't
        // get this flag, because its flow calls it directly.
        show->triggerByEvent = true;
        show->walkOffset = 12;
        show->walkSpeed = 3;
        // The index keeps the traces apart: two cats are tracked as "copyCat0" and "copyCat1".
        engine::PlayTrace::TrackPosition("copyCat" + std::to_string(i), cat);
    }
}

void BuildEnding(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    // The default start is 10 above the default drop point, which gives the cat a height to fall
    // from.
    const engine::Vector3 start = fields.Vector("copyCat", {0, 10, 0});
    const engine::Vector3 drop = fields.Vector("dropPoint", {0, 0, 0});
    const engine::Vector3 portal = fields.Vector("exitPortal", {0, 0, 0});
    auto* ending =
        StoryComponents::CreateRoot(context, "W04 Ending Durezo")->AddComponent<PfW04EndingDurezo>();
    engine::GameObject* cat = Shape(context, "Copy Cat For Show", start, {1, 1}, {0.35f, 0.35f, 0.4f, 1});
    engine::GameObject::Create("Model", cat->transform())->AddComponent<engine::Animator>();
    ending->copyCat = cat->AddComponent<CopyCatForShow>();
    // Hidden once it is set up; the first ending event activates it just before the drop.
    cat->SetActive(false);
    // A bare transform is enough here, since the flow reads only its height.
    engine::GameObject* point = StoryComponents::CreateRoot(context, "Copy Cat Drop Point");
    point->transform()->SetPosition(drop);
    ending->copyCatDropPoint = point->transform();
    // The level's own exit portal shrinks away; without one, a stand-in portal at "exitPortal".
    engine::Transform* exit = nullptr;
    // Only the first portal unit is used, so in a level with several the others keep their size.
    if (LayerGridManager* layers = context.layers.Get())
        for (Unit* unit : layers->GetUnits(UnitType::ExitPortal)) {
            exit = unit->transform();
            break;
        }
    ending->exitPortal =
        exit ? exit : Shape(context, "Story Exit Portal", portal, {2, 2}, {0.4f, 0.8f, 1, 1})->transform();
    engine::PlayTrace::TrackPosition("copyCat", cat);
}

// Both ends default to the origin, so with neither field set the head would show in place for the
// tween's 2 s and vanish again.
void BuildHead(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const engine::Vector3 start = fields.Vector("start", {0, 0, 0});
    const engine::Vector3 end = fields.Vector("end", {0, 0, 0});
    auto* flow = StoryComponents::CreateRoot(context, "Metal Cat Head Flow")->AddComponent<PfMetalCatHead>();
    engine::GameObject* head = Shape(context, "Metal Cat Head", start, {3, 3}, {0.7f, 0.72f, 0.75f, 1});
    // The head stays hidden until its flow gets the start event.
    head->SetActive(false);
    flow->metalCatHead = head;
    engine::PlayTrace::TrackPosition("metalCatHead", head);
    engine::GameObject* anchor = StoryComponents::CreateRoot(context, "Metal Cat Head End");
    anchor->transform()->SetPosition(end);
    flow->metalCatHeadEndAnchor = anchor->transform();
}

} // namespace

// No reference keys are declared, because these builders use their own fields and, for the portal,
// the level's units.
void W04Story::Register() {
    StoryComponents::Declare("PfW04BeginDurezo", {}, BuildBegin);
    StoryComponents::Declare("PfW04EndingDurezo", {}, BuildEnding);
    StoryComponents::Declare("PfMetalCatHead", {}, BuildHead);
}
