#pragma once
// A wall that exists only while the cat and the toast are assembled (an inverse wall: only while they
// are apart). Its solid part switches on every assembly, separation and direct set; its look is one
// of the two shared cloud materials, which the level's `CloudWallVisual` fades for all walls at once.

#include "engine/events/EventListener.h"

#include <memory>

namespace engine {
class Material;
class ParticleSystem;
class Renderer;
} // namespace engine

class CloudWall : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> wallGO;
    engine::Ref<engine::Renderer> mainMesh;
    engine::Ref<engine::ParticleSystem> edgePS;
    std::shared_ptr<engine::Material> cloudWallMat;
    std::shared_ptr<engine::Material> inverseCloudWallMat;
    bool isInverse = false;

    void Start() override;
    void OnDestroy() override;

    void OnPlayerDisassemble();
    void OnPlayerAssemble();
    void OnPlayerSetAssembleState(bool isAssemble);
    // The separated arrangement until the next assemble-state event sets the real one.
    virtual void ResetState();
    void SetWallActive(bool active);
    virtual void TweenMeshMat(bool newState);
    virtual void SetMeshMat(bool newState);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool counted_ = false;
};
