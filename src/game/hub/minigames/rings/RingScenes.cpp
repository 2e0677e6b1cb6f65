/*
 * Turns a level's ring-game fields into a running flow. Register makes the ring template known and
 * ties the component name to VeskSettings::Read and BuildVesk. Read starts from the struct's
 * defaults, takes each field with its default as the fallback and reports values out of bounds.
 * BuildVesk then creates the arena centre and the flow under the frame's root and copies the
 * settings over.
 */
#include "game/hub/minigames/rings/RingScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/hub/minigames/rings/MiniGameFlowVesk.h"
#include "game/hub/minigames/rings/VeskThreat.h"

namespace RingScenes {

namespace {

// Tests only the lower end, which covers y as well as long as x is at most y: {0, 3} is reported,
// {0.5, 3} is not.
engine::Vector2 PositiveRange(const MiniGameFields& fields, const char* name, engine::Vector2 fallback) {
    const engine::Vector2 range = fields.Range(name, fallback);
    if (range.x <= 0)
        fields.Fail(name, "expected values above 0");
    return range;
}

MiniGameFlow* BuildVesk(LevelScene::Context& context, const VeskSettings& settings,
                        const MiniGameScene::Frame& frame) {
    engine::GameObject* object =
        engine::GameObject::Create("Ring Threat Flow", frame.root.Get()->transform());
    // Kept inactive until the end, so the flow does not start before its fields are filled.
    object->SetActive(false);
    auto* flow = object->AddComponent<MiniGameFlowVesk>();
    engine::GameObject* centre = engine::GameObject::Create("Arena Centre", frame.root.Get()->transform());
    centre->transform()->SetPosition(settings.centre);
    // One transform serves two purposes in the flow: new rings are parented to it, and KillTest
    // measures from it.
    flow->spawnRoot = centre->transform();
    flow->veskThreatPrefab = engine::Template::Load(settings.ring);
    flow->input = context.input;
    flow->angleRange = settings.angleRange;
    flow->horizonForceRange = settings.horizonForceRange;
    flow->outRadius = settings.outRadius;
    flow->inRadius = settings.inRadius;
    flow->radiusShrinkTime = settings.radiusShrinkTime;
    // The flow's threatGap needs no copy, since OnReady sets it from this range.
    flow->threatGapRange = settings.threatGapRange;
    flow->threatGapChangeTime = settings.threatGapChangeTime;
    flow->startDelay = settings.startDelay;
    object->SetActive(true);
    return flow;
}

} // namespace

VeskSettings VeskSettings::Read(const MiniGameFields& fields) {
    VeskSettings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    settings.centre = fields.Vector("centre", settings.centre);
    settings.ring = fields.Template("ring", settings.ring);
    settings.angleRange = PositiveRange(fields, "angleRange", settings.angleRange);
    // These are half-angles: at 180 the opening would take the full circle and leave no solid part
    // to hit.
    if (settings.angleRange.y >= 180)
        fields.Fail("angleRange", "expected angles below 180");
    settings.horizonForceRange = PositiveRange(fields, "horizonForceRange", settings.horizonForceRange);
    settings.outRadius = fields.Positive("outRadius", settings.outRadius);
    settings.inRadius = fields.Positive("inRadius", settings.inRadius);
    // The ring has to close inwards, as from 10 to 1; equal radii would leave it standing still.
    if (settings.inRadius >= settings.outRadius)
        fields.Fail("inRadius", "expected a radius below outRadius");
    settings.radiusShrinkTime = fields.Positive("radiusShrinkTime", settings.radiusShrinkTime);
    settings.threatGapRange = PositiveRange(fields, "threatGapRange", settings.threatGapRange);
    settings.threatGapChangeTime = fields.Positive("threatGapChangeTime", settings.threatGapChangeTime);
    settings.startDelay = fields.Positive("startDelay", settings.startDelay);
    return settings;
}

void Register() {
    // Registered here so that the default ring path names a known template by the time a scene's
    // fields are read.
    VeskThreat::RegisterTemplate();
    // The round starts on the flow's own presses, not the start check's.
    MiniGameScene::Register<VeskSettings>(MiniGameFlowVesk::FullName, false, &VeskSettings::Read, &BuildVesk);
}

} // namespace RingScenes
