#pragma once
// The level's one driver of the two shared cloud-wall materials (normal and inverse): on every
// assembly and separation it fades all cloud walls at once with one sound, and when the cat refuses
// an assembly inside a wall it flashes them, with a loop sound lasting exactly the flash. With no
// cloud walls in the level it stays silent. Leaving play puts the materials back as they began.

#include "Vesk.LD.Runtime/model/MaterialThemeSettings.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

class CloudWallVisual : public engine::EventListener {
public:
    static constexpr const char* WALL_VALUE = "_WallValue";
    static constexpr float showWallValue = 1;
    static constexpr float hideWallValue = 0;
    static inline int WallCount = 0;

    std::shared_ptr<engine::Material> cloudWallMat;
    std::shared_ptr<engine::Material> inverseCloudWallMat;
    float showDuration = 0.3f;
    engine::Easing showEaseType = engine::Easing::Linear;
    engine::Easing hideEaseType = engine::Easing::Linear;
    float showForbitDuration = 0.1f;
    float showForbitWallValue = 0.8f;
    float processForbitWallCD = 0.4f;
    engine::Easing showForbitEaseType = engine::Easing::Linear;
    std::string triggerOnSFX = "Play_sfx_cloud_open";
    std::string triggerForbitSFX = "Play_sfx_conduit_loop";
    std::string stopForbitSFX = "Stop_sfx_conduit_loop";
    MaterialThemeSettings cloudWallMatSettings;
    MaterialThemeSettings inverseCloudWallMatSettings;
    std::string themeKey;
    bool useOrgCloudWall = true;
    float startValue = 1;
    float inverseStartValue = 0;
    float processForbitWallCDTimer = -1e9f;
    bool isPlayingForbitWall = false;
    TweenID positiveMatTween;
    TweenID inverseMatTween;

    // The materials every cloud wall of a run shares (created on first use, made again after a
    // static reset), with "_WallValue" as their alpha.
    static std::shared_ptr<engine::Material> SharedMaterial(bool inverse);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void OnCloudWallOff();
    void OnCloudWallOn();
    void OnPlayerSetAssembleState(bool isAssemble);
    void OnPlayerAssembleForbit(bool isPickUpSecondToast);
    void Show();
    void Hide();
    engine::Tween& TweenPositiveValue(float to);
    engine::Tween& TweenInverseValue(float to);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> InitNextFrame();
    void StopForbitLoop();
    bool inited_ = false;
};
