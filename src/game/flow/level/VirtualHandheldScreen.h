#pragma once
// The small 4:3 screen of an upright phone: how many pixel rows the pixel camera needs so that the
// small screen shows `referencePixelHeight` of them, and the viewport and frame that place it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}
class VirtualHandheldSkin;

class VirtualHandheldScreen : public engine::Behaviour {
public:
    engine::Ref<VirtualHandheldSkin> virtualHandheldSkin;
    // The camera whose viewport is set.
    engine::Ref<engine::Camera> referenceCamera;
    // The camera whose pixel size is measured.
    engine::Ref<engine::Camera> pixelCamera;
    // Vertical centre of the small screen as a fraction of the screen height.
    float smallScreenUnitPos = 1.0f;
    // Width of the small screen as a fraction of the screen width.
    float smallScreenUnitWidth = 1.0f;
    engine::Vector2 smallScreenRatio{4, 3};
    // Pixel rows shown inside the small screen.
    float referencePixelHeight = 438.0f;

    void SetEnable(bool state);
    void UpdateViewport();
    // ⌈referencePixelHeight / b⌉ with b the small screen's height as a fraction of the screen's.
    int GetPixelizeHeight() const;
    // The same from a given pixel size (the measured camera's when there is one).
    int GetPixelizeHeight(int width, int height) const;

private:
    float SmallScreenHeightFraction(int width, int height) const;
};
