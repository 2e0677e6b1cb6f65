#pragma once
// The cloud wall's look: its material's wall value fades to `hideWallValue` while the toast is thrown
// and back to `showWallValue` when it returns. The material is shared by every wall, so the value it
// had at the start is put back when the visual goes.

#include "engine/events/EventListener.h"
#include "engine/render/Material.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <memory>

class RollerCloudWallVisual : public engine::EventListener {
public:
    static constexpr const char* _showWallValue = "_WallValue";

    std::shared_ptr<engine::Material> cloudWallMat;
    float showWallValue = 0.5f;
    float hideWallValue = 0;
    float showDuration = 0.3f;
    engine::Easing showEaseType = engine::Easing::Linear;
    engine::Easing hideEaseType = engine::Easing::Linear;
    TweenID matTween;
    float startValue = 0;

    void Start() override;
    void OnDestroy() override;
    // From the material's value now to `value` over `showDuration`; replaces the running fade.
    engine::Tween* TweenToValue(float value, engine::Easing ease);
    void OnRollerZuriDisassemble() { TweenToValue(hideWallValue, hideEaseType); }
    void OnRollerZuriAssemble() { TweenToValue(showWallValue, showEaseType); }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool started_ = false;
};
