#pragma once
// A full-screen black fade driven by events: BlankOutShow(seconds) fades to black and then sends
// BlankOutShowEnd, BlankOutHide(seconds) fades back and sends BlankOutHideEnd. A new fade cancels the
// running one, whose end event is then never sent.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "tween/TweenID.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

class BlackOut : public engine::EventListener {
public:
    engine::Ref<engine::ui::Image> blackOutImage;
    TweenID fadeTween;

    // A black image over the whole canvas, clear at first, with its fade.
    static BlackOut* Build(engine::GameObject* canvas);

    void OnBlankOutShow(float fadeSec);
    void OnBlankOutHide(float fadeSec);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Fade(float to, float seconds, bool show);
};
