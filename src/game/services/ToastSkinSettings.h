#pragma once
// A skin of the toast: its models alone and on the cat's back, its spin axis and pose offsets.

#include "engine/math/Vector3.h"
#include "game/services/PlayerSkinSettings.h"

class ToastSkinSettings : public PlayerSkinSettings {
public:
    std::string mainModel;
    std::string modelOnBack;
    engine::Vector3 spinAxis{0, 0, 1};
    engine::Vector3 normalPoseAngleOffset;
    engine::Vector3 normalPosePositionOffset;
    engine::Vector3 surfPoseAngleOffset;
    engine::Vector3 surfPosePositionOffset;

    // The asset from its JSON text; none with one error naming the label when it does not fit.
    static std::shared_ptr<ToastSkinSettings> Parse(std::string_view text, const std::string& label);
};
