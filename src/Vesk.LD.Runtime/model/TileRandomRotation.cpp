/*
 * Flips the transform's x and z scale by chance, once, on waking.
 */
#include "Vesk.LD.Runtime/model/TileRandomRotation.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Transform.h"

void TileRandomRotation::Awake() {
    engine::Transform* target = mainTF.Get();
    if (type == Type::None || !target)
        return;
    const bool mirrorX = type == Type::MirrorX || type == Type::MirrorXY;
    const bool mirrorY = type == Type::MirrorY || type == Type::MirrorXY;
    // Only a mirrored axis draws a random value, x before z, so the type decides how far the
    // generator advances.
    const float sx = mirrorX && GameUtil::RandomBool() ? -1.0f : 1.0f;
    const float sz = mirrorY && GameUtil::RandomBool() ? -1.0f : 1.0f;
    target->SetLocalScale({sx, 1.0f, sz});
}
