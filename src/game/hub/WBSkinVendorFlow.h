#pragma once
// The skin vendor of the hub: the assembled cat runs onto a wheel and the player enters a code of
// twelve moves (jump, left, right) with the movement controls; each move shows a sign, moves the cat
// and turns the wheel. A code of the vendor's table hands out a gift (a skin or a bundle) that is
// collected at once; any other code flashes the signs red and clears them. Interact leaves at any
// time outside a transition.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class PlayerZuri;
namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class WBSkinVendorFlow : public engine::EventListener {
public:
    static constexpr int TotalCount = 12;

    engine::Ref<engine::GameObject> skinVendorCloseButton;
    engine::Ref<engine::Transform> wheelAnchor;
    engine::Vector3 wheelSpinAxis{0, 1, 0};
    engine::Vector3 spawnGiftAnchor, showGiftAnchor, runAnchor;
    bool anchorsSet = false;
    engine::Ref<engine::GameObject> signNode;
    std::vector<engine::Ref<engine::ui::Image>> images;
    // The sign of each move: jump, left, right.
    std::array<const char*, 3> signSprites{"\u2191", "\u2190", "\u2192"};
    std::string openSfx = "Play_sfx_basement_open_ui_list";
    std::string inputSFX = "Play_sfx_dialog_tick";
    std::string rightCodeSFX = "Play_sfx_zuri_voice_10";
    std::string wrongCodeSFX = "Play_sfx_zuri_voice_4";
    std::string sfxSurfStart = "Play_sfx_roller_ski";
    std::string sfxSurfEnd = "Stop_sfx_roller_ski";
    engine::Color wrongColor{1, 0, 0, 1};
    engine::Vector3 pixelCamOffsetL{0, 0, 0};
    float pixelCamZoom = 2;

    bool isWorking = false;
    bool inTransition = false;
    int signIndex = 0;
    std::vector<int> signList;
    float wheelSpinDirection = 1;
    bool wheelSfxPlaying = false;
    engine::Vector3 zuriEnterPos{};

    void Update() override;
    void OnDestroy() override;

    void OnShowSkinVendor();
    // Places the wheel and the anchors at the vendor's building once the hub's buildings exist.
    void OnContainerFlowInit();
    void Show();
    void Hide();
    void SetSignNode(bool state);
    void PlaySign(int imageIndex, int spriteIndex);
    void PlayJump();
    void PlayRunLeft();
    void PlayRunRight();
    void CheckMatch();
    engine::Task<void> EnterVendorAsync();
    engine::Task<void> HideAsync();
    engine::Task<void> PlayRight(std::string matchSkinKey);
    engine::Task<void> PlayWrong(engine::CancellationToken token);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    PlayerZuri* Cat() const;
    void StartWheel();
    void StopWheel();
    void StartSurfSound();
    void StopSurfSound();
    void RunTo(bool left);
    void ShrinkSigns();
    float ShrinkTime() const;
    void ResetSigns();
    void ModelHop(float height);

    std::vector<TweenID> signTweens_;
    TweenID zuriJumpTween, zuriJumpEndTween, wheelTween, catMoveTween, hopTween;
    // The opening's own token: leaving cancels what the opening started (the wrong-code sequence).
    std::shared_ptr<engine::CancellationTokenSource> openToken_;
};
