/*
 * Turns a clamped progress into a fractional element count, which each Update writes to the Text
 * beside it, counting that label's elements again first when marked dirty.
 */
#include "engine/ui/TextReveal.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/text/TextDrawing.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine::ui {

Text* TextReveal::TargetText() const {
    return gameObject()->GetComponent<Text>();
}

float TextReveal::Revealed() const {
    return Mathf::Clamp01(progress) * float(count_);
}

int TextReveal::fullyRevealed() const {
    return int(std::floor(Revealed()));
}

// With progress 0.25 over 10 elements Revealed gives 2.5: two draw fully, the third at alpha 0.5.
float TextReveal::partialAlpha() const {
    const float r = Revealed();
    return r - std::floor(r);
}

void TextReveal::Update() {
    Text* text = TargetText();
    if (!text)
        return;
    if (dirty_) {
        count_ = text->characterCount();
        dirty_ = false;
    }
    text->revealedElements = Revealed();
}

void TextReveal::OnDisable() {
    if (Text* text = TargetText())
        text->revealedElements = TextDrawing::kAllRevealed;
}

} // namespace engine::ui
