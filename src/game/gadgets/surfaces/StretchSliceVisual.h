#pragma once
// A sized look drawn as one sprite stretched to the cell rectangle.

#include "game/gadgets/SliceVisual.h"

class StretchSliceVisual : public SliceVisual {
public:
    void SetVisualSize(float width, float height) override;
};
