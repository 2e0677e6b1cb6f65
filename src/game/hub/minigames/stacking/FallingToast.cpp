/*
 * Spins a skin's model while its toast falls and sets it upright again at the end, whether the
 * fall ran out or a catch cut it short.
 */
#include "game/hub/minigames/stacking/FallingToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/characters/presentation/ToastModel.h"
#include "tween/TweenExt.h"

void FallingToast::Add(engine::GameObject* skinModel) {
    if (!skinModel)
        return;
    skinModel->transform()->SetLocalPosition({0, 0, 0});
    model = skinModel->GetComponentInChildren<ToastModel>(true);
    engine::Transform* spun = model ? model->transform()->parent() : skinModel->transform();
    if (!spun)
        return;
    spin_ = spun;
    // Kept before the spin starts, because Stop could not tell upright from a tilted pose later.
    upright_ = spun->localRotation();
    engine::Tween& spin = TweenExt::TweenRotateAroundLocal(spun, engine::Vector3::right(), 360, 1.0f / 3);
    spin.SetRepeat(-1);
    TweenExt::setTweenId(spin, visualRotationTween);
}

engine::Tween& FallingToast::MoveDown(float y) {
    engine::Tween& fall = TweenExt::TweenLocalPosY(transform(), y, 1);
    fall.SetEase(engine::Easing::InSine);
    fall.SetOnComplete([this] { Stop(); });
    TweenExt::setTweenId(fall, fallingTween);
    return fall;
}

// The tweens are cancelled before the rotation is restored, or the spin would turn it again.
void FallingToast::Stop() {
    fallingTween.Cancel();
    visualRotationTween.Cancel();
    if (engine::Transform* spun = spin_.Get())
        spun->SetLocalRotation(upright_);
}
