#pragma once
// The game's title, shown while the round waits: at the round's start its canvas group (on its own
// object; nothing happens without one) fades out in 0.5 s, then the object is deactivated.

#include "engine/events/EventListener.h"
#include "tween/TweenID.h"

class MiniGameTitleLabel : public engine::EventListener {
public:
    static constexpr float kFadeTime = 0.5f;

    void OnMiniGameStart();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    TweenID fadeTween_;
};
