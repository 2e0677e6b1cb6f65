#pragma once
// The map designer's board: the outline of the map area (one screen wide, a few screens tall, hanging
// down from the board's origin), the strip right of it where levels outside the chain are laid out,
// and on request the frame one screen of the map view covers at the current scroll.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

class MdBoard : public engine::Behaviour {
public:
    // One screen of the map view in world units.
    engine::Vector2 size{32.0f, 18.0f};
    float scrollScreenCount = 4.0f;
    engine::Vector2 extraSize{36.0f, 18.0f};
    engine::Color frameColor{0.55f, 0.58f, 0.66f, 1};
    engine::Color focusColor{0.95f, 0.78f, 0.25f, 1};
    // The focus frame; the tool bar's key 2 flips it for every board.
    static bool ShowFocus;

    void Awake() override;
    void OnDestroy() override;

    engine::Vector2 FrameSize() const { return {size.x, scrollScreenCount * size.y}; }
    engine::Vector2 FrameDrawOffset() const { return {size.x / 2, -scrollScreenCount * size.y / 2}; }
    // Levels outside the chain start at this x.
    float OutsideFocusDrawOffsetX() const { return size.x + 10.0f; }
    // The focus frame's centre for a screen centred at `screenY`: it stops at the area's ends.
    engine::Vector2 FocusCenter(float screenY) const;

private:
    void RenderCamera(engine::Camera& camera);
    int callbackId_ = -1;
};
