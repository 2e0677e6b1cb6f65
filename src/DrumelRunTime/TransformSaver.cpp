/*
 * Saves the object's pose and writes back the chosen parts. Save ignores types and local, which
 * only Load reads, so they may change in between.
 */
#include "DrumelRunTime/TransformSaver.h"

#include "engine/core/Transform.h"

void TransformSaver::Save() {
    transformData = GameUtil::Copy(transform());
}

void TransformSaver::Load() {
    engine::Transform* restored = transform();
    if (local) {
        // The types are bits: a value of 10 would restore position (2) and scale (8).
        if (types & Position)
            restored->SetLocalPosition(transformData.localPosition);
        if (types & Rotation)
            restored->SetLocalRotation(transformData.localRotation);
    } else {
        if (types & Position)
            restored->SetPosition(transformData.position);
        if (types & Rotation)
            restored->SetRotation(transformData.rotation);
    }
    if (types & Scale)
        restored->SetLocalScale(transformData.localScale);
}
