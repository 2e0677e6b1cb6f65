#pragma once
// The game's loading sequence, run by every scene change: covers the screen, unloads the old scenes,
// writes a pending save, loads the destination and uncovers it again. A step that fails puts the
// game back in a usable state instead of leaving it covered and loading.

#include "Drumel.Common/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

class ZuriLoadingManager : public LoadingManager {
public:
    static constexpr const char* FADE_CONTROL = "_FadeControl";

    float fadeTime = 0.5f;
    engine::Vector2 fadeInRange{0.0f, 0.2f};
    engine::Vector2 fadeOutRange{0.7f, 1.0f};
    engine::Ref<engine::GameObject> loadingGO;
    std::shared_ptr<engine::Material> fadeMaterial;
    TweenID fadeTween;

    // How much of the screen the fade covers at a "_FadeControl" value: growing to all of it up to
    // 0.2, all of it up to 0.7, shrinking to none at 1, so both ends of the range show the scene.
    static float FadeCoverage(float value);

    void SetFadeValue(float value);

    void OnDestroy() override;

    static void ResetStatics();

protected:
    engine::Task<void> LoadSequence() override;
    engine::Task<void> LoadSequenceStart() override;
    engine::Task<void> LoadSequenceEnd() override;

private:
    // The first half; false when it failed and put things right, so the second half must not run.
    engine::Task<bool> RunStart();
    engine::Task<void> Fade(engine::Vector2 range);
    // Gives the player a usable game back after a failed step.
    engine::Task<void> Recover(std::string step, std::string reason, bool destinationLoaded,
                               bool wasFallback);

    // Set while the title load that follows a failed sequence is on its way, so a failure of that
    // load too goes no further.
    static bool fallbackRunning_;
};
