#pragma once
// The editor's grid cursor: the state that units set through the class-wide operations (its size in
// cells, its world centre, and this frame's border colour and visibility). Without an instance they
// do nothing.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

class LdCursor : public engine::Behaviour {
public:
    static engine::Ref<LdCursor> instance;

    engine::Vector2Int sizeInCells{1, 1};
    engine::Vector3 worldCentre;
    // Frame the last border or hide call was made in; the state holds for that frame only.
    int64_t borderValidFrame = -1;
    bool borderValid = true;
    int64_t hiddenFrame = -1;

    static void Select(const GridRect& rect);
    static void SetBorderValid(bool valid);
    static void Hide();

    bool isBorderValidThisFrame() const;
    bool isHiddenThisFrame() const;

    void Awake() override { instance = this; }
};
