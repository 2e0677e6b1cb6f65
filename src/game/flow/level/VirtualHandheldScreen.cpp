/*
 * Works out what share of the full screen's height the small screen takes, and uses it both for
 * the pixel rows and for the viewport, so that the two agree.
 */
#include "game/flow/level/VirtualHandheldScreen.h"

#include "engine/render/Camera.h"
#include "game/flow/level/VirtualHandheldSkin.h"

#include <cmath>

void VirtualHandheldScreen::SetEnable(bool state) {
    if (VirtualHandheldSkin* skin = virtualHandheldSkin.Get())
        skin->SetEnable(state);
}

float VirtualHandheldScreen::SmallScreenHeightFraction(int width, int height) const {
    // At 1080x1920 with unit width 1 and ratio 4:3 the small screen is 810 high, a fraction of
    // 0.421875.
    return smallScreenUnitWidth * static_cast<float>(width) / smallScreenRatio.x * smallScreenRatio.y /
           static_cast<float>(height);
}

int VirtualHandheldScreen::GetPixelizeHeight(int width, int height) const {
    const float b = SmallScreenHeightFraction(width, height);
    // With that fraction, 438 / 0.421875 is 1038.2, rounded up to 1039 rows.
    return static_cast<int>(std::ceil(referencePixelHeight / b));
}

int VirtualHandheldScreen::GetPixelizeHeight() const {
    const engine::Camera* camera = pixelCamera.Get();
    if (!camera)
        return static_cast<int>(std::ceil(referencePixelHeight));
    return GetPixelizeHeight(camera->pixelWidth(), camera->pixelHeight());
}

void VirtualHandheldScreen::UpdateViewport() {
    engine::Camera* measured = pixelCamera.Get();
    engine::Camera* reference = referenceCamera.Get();
    // A height of zero would make the fraction infinite.
    if (!measured || !reference || measured->pixelHeight() <= 0)
        return;
    const float a = smallScreenUnitWidth;
    const float b = SmallScreenHeightFraction(measured->pixelWidth(), measured->pixelHeight());
    // Centred across the width; the unit position marks the middle, so half the height is taken
    // off.
    reference->rect = engine::Rect((1 - a) / 2, smallScreenUnitPos - b / 2, a, b);
    if (VirtualHandheldSkin* skin = virtualHandheldSkin.Get())
        skin->SetHeightByUnitPos(smallScreenUnitPos);
}
