/*
 * Fades the two shared cloud materials, normal and inverse, in opposite directions as cat and
 * toast join or separate, and flashes one of them when joining is refused. The materials are made
 * on first request; a frame after Start the theme is copied into them and their values are noted,
 * to be put back on destruction. The join, separate and direct-set handlers do nothing while no
 * wall is counted. Show and Hide are where the paths meet, and both also end the refusal sound.
 */
#include "game/gadgets/surfaces/CloudWallVisual.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

namespace {

// Statics inside the function are built on first use, so other files may ask for a material during
// static initialisation. The reference lets callers fill or clear the slot itself.
std::shared_ptr<engine::Material>& Shared(bool inverse) {
    static std::shared_ptr<engine::Material> normal;
    static std::shared_ptr<engine::Material> inverted;
    return inverse ? inverted : normal;
}

// The constant exists so that the registration runs at start-up. A reset drops only these two
// references: a material lives on while a wall holds it, and the next request makes a new one.
const bool kStaticsReset = engine::StaticReset::Register([] {
    CloudWallVisual::WallCount = 0;
    Shared(false).reset();
    Shared(true).reset();
});

} // namespace

std::shared_ptr<engine::Material> CloudWallVisual::SharedMaterial(bool inverse) {
    std::shared_ptr<engine::Material>& material = Shared(inverse);
    if (!material) {
        material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit",
                                                      inverse ? "Inverse Cloud Wall" : "Cloud Wall");
        material->SetColor(inverse ? engine::Color(0.75f, 0.65f, 0.95f, 0.7f)
                                   : engine::Color(0.85f, 0.92f, 1, 0.7f));
        material->alphaProperty = WALL_VALUE;
        // Starts in the joined arrangement, normal shown and inverse hidden, the same pair of
        // values that Show fades to.
        material->SetFloat(WALL_VALUE, inverse ? hideWallValue : showWallValue);
    }
    return material;
}

const engine::ListenerTable& CloudWallVisual::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&CloudWallVisual::OnCloudWallOff>("OnCloudWallOff", {GameEvent::CloudWallOff}),
        engine::On<&CloudWallVisual::OnCloudWallOn>("OnCloudWallOn", {GameEvent::CloudWallOn}),
        engine::On<&CloudWallVisual::OnPlayerSetAssembleState>("OnPlayerSetAssembleState",
                                                               {GameEvent::PlayerSetAssembleState}),
        engine::On<&CloudWallVisual::OnPlayerAssembleForbit>("OnPlayerAssembleForbit",
                                                             {GameEvent::PlayerAssembleForbit}),
    };
    return table;
}

void CloudWallVisual::Awake() {
    // Walls count themselves on their first frame, after every wake.
    WallCount = 0;
}

void CloudWallVisual::Start() {
    GameUtil::Run(InitNextFrame());
}

engine::Task<void> CloudWallVisual::InitNextFrame() {
    co_await GameUtil::WaitForNextFrame(this);
    Init();
}

void CloudWallVisual::Init() {
    const auto copy = [&](const std::shared_ptr<engine::Material>& target,
                          const MaterialThemeSettings& settings) {
        std::shared_ptr<engine::Material> themed = settings.GetMat(themeKey);
        // Blending the themed material with itself simply yields its values, written into the
        // existing target. Replacing the pointer instead would leave the walls holding the old
        // material.
        if (target && themed)
            target->Lerp(*themed, *themed, 0);
    };
    copy(cloudWallMat, cloudWallMatSettings);
    copy(inverseCloudWallMat, inverseCloudWallMatSettings);
    // Read after the copy, because the theme may bring its own wall value.
    if (cloudWallMat)
        startValue = cloudWallMat->GetFloat(WALL_VALUE);
    if (inverseCloudWallMat)
        inverseStartValue = inverseCloudWallMat->GetFloat(WALL_VALUE);
    inited_ = true;
}

void CloudWallVisual::OnDisable() {
    // The flag is cleared together with the sounds; left set, it would keep the next refusal
    // silent.
    VeskSFXUtil::StopAllSFX(this);
    isPlayingForbitWall = false;
}

void CloudWallVisual::OnDestroy() {
    // Before the delayed Init has run there are no noted values, and writing the fields back would
    // overwrite the shared materials with values never read from them.
    if (!inited_)
        return;
    // Each material back to its own starting value: the inverse one starts hidden.
    if (cloudWallMat)
        cloudWallMat->SetFloat(WALL_VALUE, startValue);
    if (inverseCloudWallMat)
        inverseCloudWallMat->SetFloat(WALL_VALUE, inverseStartValue);
}

// Despite its name, this event means that the two have joined: CloudWall binds it to its assemble
// handler. Normal walls therefore appear and inverse ones fade.
void CloudWallVisual::OnCloudWallOff() {
    if (WallCount <= 0)
        return;
    VeskSFXUtil::PlaySFX(this, triggerOnSFX);
    Show();
}

void CloudWallVisual::OnCloudWallOn() {
    if (WallCount <= 0)
        return;
    VeskSFXUtil::PlaySFX(this, triggerOnSFX);
    Hide();
}

// Makes the same fades as the two events above, but without the switch sound.
void CloudWallVisual::OnPlayerSetAssembleState(bool isAssemble) {
    if (WallCount <= 0)
        return;
    if (isAssemble)
        Show();
    else
        Hide();
}

void CloudWallVisual::StopForbitLoop() {
    // Without a refusal sound under way there is nothing to end, so ordinary fades don't play the
    // stop sound.
    if (!isPlayingForbitWall)
        return;
    VeskSFXUtil::PlaySFX(this, stopForbitSFX);
    isPlayingForbitWall = false;
}

void CloudWallVisual::Show() {
    // With this switch off the materials are left alone, but the refusal sound is still ended.
    if (useOrgCloudWall) {
        TweenPositiveValue(showWallValue).SetEase(showEaseType);
        TweenInverseValue(hideWallValue).SetEase(hideEaseType);
    }
    StopForbitLoop();
}

void CloudWallVisual::Hide() {
    if (useOrgCloudWall) {
        TweenPositiveValue(hideWallValue).SetEase(hideEaseType);
        TweenInverseValue(showWallValue).SetEase(showEaseType);
    }
    StopForbitLoop();
}

// The tween is returned so that callers can go on configuring it: Show and Hide add an easing, and
// the refusal flash also replaces the duration set here.
engine::Tween& CloudWallVisual::TweenPositiveValue(float to) {
    return TweenExt::setTweenId(
        TweenExtSystem::TweenFloat(cloudWallMat, WALL_VALUE, to).SetTime(showDuration), positiveMatTween);
}

engine::Tween& CloudWallVisual::TweenInverseValue(float to) {
    return TweenExt::setTweenId(
        TweenExtSystem::TweenFloat(inverseCloudWallMat, WALL_VALUE, to).SetTime(showDuration),
        inverseMatTween);
}

void CloudWallVisual::OnPlayerAssembleForbit(bool isPickUpSecondToast) {
    const float now = engine::Time::time();
    // Refusals within the cooldown are dropped and don't restart it. With a cooldown of 0.5, one
    // accepted at 10.0 blocks another at 10.3 but lets one at 10.6 through.
    if (now - processForbitWallCDTimer < processForbitWallCD)
        return;
    processForbitWallCDTimer = now;
    // The sound starts once and isn't repeated by further refusals until Show, Hide or a disable
    // clears the flag.
    if (!isPlayingForbitWall) {
        VeskSFXUtil::PlaySFX(this, triggerForbitSFX);
        isPlayingForbitWall = true;
    }
    engine::Ref<CloudWallVisual> self(this);
    // A second toast is refused while the two are joined, when inverse walls are the hidden ones,
    // so those flash; otherwise the normal walls do.
    engine::Tween& flash = isPickUpSecondToast ? TweenInverseValue(showForbitWallValue)
                                               : TweenPositiveValue(showForbitWallValue);
    flash.SetTime(showForbitDuration).SetEase(showForbitEaseType).SetOnComplete([self, isPickUpSecondToast] {
        // When the flash ends, the arrangement it interrupted is faded back, Show for joined and
        // Hide for apart, which also ends the refusal sound. The Ref covers a visual destroyed in
        // the meantime.
        if (CloudWallVisual* visual = self.Get()) {
            if (isPickUpSecondToast)
                visual->Show();
            else
                visual->Hide();
        }
    });
}
