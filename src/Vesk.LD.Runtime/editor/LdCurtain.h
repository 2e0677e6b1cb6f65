#pragma once
// The editor's transition curtain, present only in the editor scene: `instance` is the current one,
// and a newer curtain replaces an older one (the older component is destroyed when the newer wakes).
// Outside the editor scene there is none, which is how other screens tell where they are.
//
// `Show` and `Hide` are what the editor's flows await around their work: each is a wait of
// `showTime` (scaled, in whole milliseconds) from the call, not a wait on the slide, cancelled with
// the curtain; without a curtain each is finished at once. Show fades the picture in from
// transparent and slides the curtain to the centre; Hide slides it back to where it stood at start,
// with the blur on, and deactivates the curtain when the slide ends (the picture stays opaque).
// Each writes a trace line "curtain show" or "curtain hide".

#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui

class LdCurtain : public engine::Behaviour {
public:
    static inline engine::Ref<LdCurtain> instance;

    engine::Ref<engine::ui::RectTransform> curtainTF;
    engine::Ref<engine::GameObject> blurGO;
    engine::Ref<engine::ui::Image> mainImage;
    float showTime = 0.2f;
    TweenID posTween;
    // The curtain's place when hidden, taken at start.
    engine::Vector2 hiddenPos;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static engine::Task<void> Show();
    static engine::Task<void> Hide();
};

// A full-screen curtain over the editor canvas, hidden below the screen.
LdCurtain* BuildLdCurtain(engine::GameObject* canvas);
