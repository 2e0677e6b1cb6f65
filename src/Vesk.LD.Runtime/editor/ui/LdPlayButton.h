#pragma once
// The play button: on, it pops (1.1 at once, back to 1 after 0.1 s over 0.6 s, elastic) in its
// "on" colour; off, it takes its "off" colour and any pop jumps to its end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "tween/TweenID.h"

namespace engine::ui {
class Image;
}

class LdPlayButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Color offColor{0.3f, 0.32f, 0.4f, 1};
    engine::Color onColor{0.3f, 0.8f, 0.4f, 1};
    bool state = false;
    TweenID scaleTween;

    void SetState(bool value);
};
