#pragma once
// The scene's screen-space text labels that follow world objects. Labels move in physics steps only,
// so they stand still while time is stopped. The newest manager in the scenes wins.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
struct Template;
} // namespace engine

class SceneLabelAgent;

class SceneLabelManager : public engine::Behaviour {
public:
    static constexpr const char* FullName = "SceneLabelManager";

    std::vector<engine::Ref<SceneLabelAgent>> list;
    // Built under the manager for each agent; its text label shows the agent's text.
    std::shared_ptr<engine::Template> labelTemplate;
    engine::Ref<engine::Camera> mainCam;

    static engine::Ref<SceneLabelManager> instance;
    static bool hasSceneLabel() { return instance.Get() != nullptr; }

    void Register(SceneLabelAgent* agent);
    void UnRegister(SceneLabelAgent* agent);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};
