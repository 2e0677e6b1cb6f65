/*
 * Keeps width = 2 · distance · tan(fieldOfView / 2) true while one of the two is changed and the
 * other worked out. StoreWidth reads the camera and fixes the width; SetFieldOfView and
 * SetDistance then write both values to the camera.
 */
#include "DrumelRunTime/DollyZoom.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/VirtualCamera.h"

#include <cmath>

namespace {
engine::VirtualCamera& Rig(const DollyZoom& zoom) {
    auto* camera = zoom.GetComponent<engine::VirtualCamera>();
    if (!camera)
        throw engine::MissingReference("DollyZoom needs a VirtualCamera on \"" + zoom.gameObject()->name +
                                       "\"");
    return *camera;
}
} // namespace

float DollyZoom::_fieldOfView() const {
    return Rig(*this).lens.fieldOfView;
}
void DollyZoom::_fieldOfView(float degrees) {
    Rig(*this).lens.fieldOfView = degrees;
}
float DollyZoom::_distance() const {
    return Rig(*this).body.cameraDistance;
}
void DollyZoom::_distance(float value) {
    Rig(*this).body.cameraDistance = value;
}

void DollyZoom::SetFieldOfView(float degrees) {
    fieldOfView = degrees;
    ChangeFOV();
}

void DollyZoom::SetDistance(float value) {
    distance = value;
    ChangeDistance();
}

void DollyZoom::StoreWidth() {
    fieldOfView = _fieldOfView();
    distance = _distance();
    width = distance * 2.0f * std::tan(fieldOfView * engine::Mathf::Deg2Rad / 2.0f);
}

void DollyZoom::ChangeFOV() {
    _fieldOfView(fieldOfView);
    // A width of 11.55, stored at 60° and distance 10, gives distance 5.77 at 90°.
    distance = width / (2.0f * std::tan(fieldOfView * engine::Mathf::Deg2Rad / 2.0f));
    _distance(distance);
}

void DollyZoom::ChangeDistance() {
    _distance(distance);
    // The same formula solved for the angle: width 11.55 at distance 20 gives about 32.2°.
    fieldOfView = 2.0f * std::atan(width / distance / 2.0f) * engine::Mathf::Rad2Deg;
    _fieldOfView(fieldOfView);
}
