#pragma once
// Trades the virtual camera's field of view against its framing distance so that the framed width
// stays the same while the perspective changes. Store the width first, then drive the view.

#include "engine/core/Component.h"

class DollyZoom : public engine::Behaviour {
public:
    static constexpr const char* FullName = "DollyZoom";

    float fieldOfView = 60.0f;
    float distance = 10.0f;
    float width = 5.0f;

    float _fieldOfView() const;
    void _fieldOfView(float degrees);
    float _distance() const;
    void _distance(float value);

    void SetFieldOfView(float degrees);
    void SetDistance(float value);
    void StoreWidth();
    void ChangeFOV();
    void ChangeDistance();
};
