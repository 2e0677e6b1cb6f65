#pragma once
// The arrows on the screen that show the cat the ways out of a tube junction: each show event moves
// them to the junction's screen point and shows the open directions. They stay until the next show
// or until the component is switched off; hide and choose events leave them alone.

#include "Drumel.Common/Direction.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine
namespace engine::ui {
class RectTransform;
}

class KittyTubeDirectionGui : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> arrowUp;
    engine::Ref<engine::GameObject> arrowDown;
    engine::Ref<engine::GameObject> arrowLeft;
    engine::Ref<engine::GameObject> arrowRight;
    engine::Ref<engine::Camera> followCam;
    engine::Ref<engine::ui::RectTransform> parentTF;
    DirectionMask directionMask = DirectionMask::None;

    // The arrows on the canvas (or a layout of it), hidden: squares of `arrowSize` pixels, `spacing`
    // pixels from the junction.
    static KittyTubeDirectionGui* Build(engine::GameObject* canvas, float arrowSize = 28, float spacing = 60);

    void OnShowInputDirections(engine::Vector3 worldPos, DirectionMask mask);
    void SetArrows(DirectionMask mask);
    void Hide();
    engine::Vector3 GetScreenPoint(engine::Vector3 world) const;

    void OnDisable() override;

protected:
    const engine::ListenerTable& Listeners() const override;
};
