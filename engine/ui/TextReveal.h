#pragma once
// Reveals a Text on the same object character by character: with progress p over the text's n
// elements (glyphs, spaces, inline sprites and line breaks; tags are not counted) the first ⌊p·n⌋
// draw and the next at alpha fract(p·n). The count is taken again after MarkDirty (a new text).

#include "engine/core/Component.h"

namespace engine::ui {

class Text;

class TextReveal final : public Behaviour {
public:
    // 0 shows nothing, 1 the whole text; values outside are clamped.
    float progress = 1.0f;

    // The text changed: count its elements again on the next Update.
    void MarkDirty() { dirty_ = true; }
    // Counts when dirty and hands the revealed amount to the text.
    void Update() override;
    void OnDisable() override;

    int elementCount() const { return count_; }
    // ⌊p·n⌋, the elements fully shown.
    int fullyRevealed() const;
    // The alpha of the element after them.
    float partialAlpha() const;

private:
    Text* TargetText() const;
    float Revealed() const;
    bool dirty_ = true;
    int count_ = 0;
};

} // namespace engine::ui
