#pragma once
// Lets the author play with a level being play-tested in the editor: a click toggles the triggers
// under the mouse (each target once per click), and a press on a toast body or clone drags that toast,
// frozen, until the release drops it into a jelly block or lets it go. Active only during a play-test.
//
// A level without a room (a new one) has nothing that moves the camera or ends a fall: while such a
// play-test runs the camera follows the cat, and a character that falls a margin below the level's
// lowest unit dies, so that the play-test's respawn puts it back at its start.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <array>

class LayerGridManager;
class PixelCamera;
class PlayerToast;
class PlayerZuri;
class ZuriCharacter;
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
    // Cells below the lowest unit of a level without a room at which a fall kills.
    float roomlessMargin = 20.0f;
    engine::Ref<LayerGridManager> layers;
    engine::Ref<PlayerZuri> cat;
    engine::Ref<PlayerToast> toast;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One click at a point of the grid plane; answers how many targets were toggled.
    int Click(engine::Vector3 point);
    void Drag(engine::Vector3 point);
    void Release();

private:
    // A level without a room plays, and the height below which its characters die.
    bool roomless_ = false;
    float killLine_ = 0.0f;
    void KillBelowTheLevel();
    std::array<ZuriCharacter*, 2> Characters() const;
    void StartDrag(PlayerToast& toast, engine::Vector3 point);
    void EndDrag();
    engine::Vector3 MousePoint() const;
};
