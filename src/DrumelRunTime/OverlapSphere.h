#pragma once
// Whatever lies inside a sphere at the object's place.

#include "DrumelRunTime/OverlapBase.h"

class OverlapSphere : public OverlapBase {
public:
    static constexpr const char* FullName = "OverlapSphere";

    int resultMax = 20;
    float radius = 5.0f;

    void Start() override;
    bool Overlap() override;
    // Keeps the radius for later queries.
    bool Overlap(float newRadius);
};
