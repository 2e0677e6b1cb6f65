#pragma once
// Whatever lies inside a box at the object's place and rotation.

#include "DrumelRunTime/OverlapBase.h"

#include "engine/math/Vector3.h"

class OverlapBox : public OverlapBase {
public:
    static constexpr const char* FullName = "OverlapBox";

    int resultMax = 20;
    engine::Vector3 halfExt{0.5f, 0.5f, 0.5f};

    void Start() override;
    bool Overlap() override;
};
