/*
 * Turns the assembly events into one wall's solidity and material. Every path folds isInverse into
 * a single flag for the solid part, and a direct set or a reset assigns the shared material as
 * well. Start and OnDestroy keep the wall count that CloudWallVisual checks before it reacts.
 */
#include "game/gadgets/surfaces/CloudWall.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/gadgets/surfaces/CloudWallVisual.h"

const engine::ListenerTable& CloudWall::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&CloudWall::OnPlayerDisassemble>("OnPlayerDisassemble", {GameEvent::CloudWallOn}),
        engine::On<&CloudWall::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::CloudWallOff}),
        engine::On<&CloudWall::OnPlayerSetAssembleState>("OnPlayerSetAssembleState",
                                                         {GameEvent::PlayerSetAssembleState}),
    };
    return table;
}

void CloudWall::Start() {
    ++CloudWallVisual::WallCount;
    counted_ = true;
}

void CloudWall::OnDestroy() {
    // A wall destroyed before its Start was never counted, so it must not lower the count.
    if (counted_)
        --CloudWallVisual::WallCount;
    counted_ = false;
}

void CloudWall::OnPlayerDisassemble() {
    // While the two are apart, a normal wall is off and an inverse one is solid, which is just the
    // value of isInverse.
    SetWallActive(isInverse);
    TweenMeshMat(isInverse);
}

void CloudWall::OnPlayerAssemble() {
    SetWallActive(!isInverse);
    TweenMeshMat(!isInverse);
}

void CloudWall::OnPlayerSetAssembleState(bool isAssemble) {
    const bool solid = isInverse ? !isAssemble : isAssemble;
    SetWallActive(solid);
    SetMeshMat(solid);
}

void CloudWall::ResetState() {
    SetWallActive(isInverse);
    SetMeshMat(isInverse);
}

void CloudWall::SetWallActive(bool active) {
    if (engine::GameObject* solid = wallGO.Get())
        solid->SetActive(active);
}

// Nothing to do per wall, since the fade runs on the shared material.
void CloudWall::TweenMeshMat(bool /*newState*/) {}

// The state plays no part in the choice: shown or hidden is a value inside the material, so only
// isInverse decides which one is used.
void CloudWall::SetMeshMat(bool /*newState*/) {
    if (engine::Renderer* mesh = mainMesh.Get())
        mesh->SetSharedMaterial(isInverse ? inverseCloudWallMat : cloudWallMat);
}
