/*
 * Adds speed times step length to a running offset and writes the sum to the material that Start
 * fetched; without a renderer there is none and nothing scrolls.
 */
#include "DrumelRunTime/MovingTexture.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void MovingTexture::Start() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        mainMat = renderer->material();
}

void MovingTexture::FixedUpdate() {
    if (!mainMat)
        return;
    matOffsetVec += offset * engine::Time::fixedDeltaTime();
    mainMat->SetTextureOffset(textureName, matOffsetVec);
}

void MovingTexture::OnDestroy() {
    mainMat.reset();
}
