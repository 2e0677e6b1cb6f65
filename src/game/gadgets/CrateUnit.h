#pragma once
// The level unit of a crate: frozen at its place in edit, preview and every reset, free in play.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Color.h"

class CarriableObject;
namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

class CrateUnit : public Unit {
public:
    engine::Ref<CarriableObject> carriableObject;

    void EnterPlayState() override;
    void ResetState() override;
    void EnterPreviewState() override { ResetState(); }

    static void RegisterTemplate();
    // Frozen and snapped back under its unit at local zero.
    static void HoldAtHome(CarriableObject* crate);
    static engine::SpriteRenderer* AddCrateLook(engine::GameObject& body, engine::Color color);
};
