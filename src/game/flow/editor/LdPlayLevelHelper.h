#pragma once
// Lets the author play with a level being play-tested in the editor: a click toggles the triggers
// under the mouse (each target once per click), and a press on a toast body or clone drags that toast,
// frozen, until the release drops it into a jelly block or lets it go.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <array>

class PixelCamera;
class PlayerToast;
class ToastController;
namespace engine::phys2d {
class Collider2D;
}

class LdPlayLevelHelper : public engine::Behaviour {
public:
    static constexpr int kMaxHits = 10;

    engine::Ref<PixelCamera> pixelCam;
    float overlapRaidus = 1.0f;
    std::array<engine::phys2d::Collider2D*, kMaxHits> results{};
    bool isDragging = false;
    engine::Ref<PlayerToast> draggingToast;
    engine::Ref<ToastController> draggingToastController;
    engine::Vector3 dragOffset;

    void Update() override;
    // One click at a point of the grid plane; answers how many targets were toggled.
    int Click(engine::Vector3 point);
    void Drag(engine::Vector3 point);
    void Release();

private:
    void StartDrag(PlayerToast& toast, engine::Vector3 point);
    void EndDrag();
    engine::Vector3 MousePoint() const;
};
