/*
 * Builds a toast skin from JSON text: ParseAs receives the text and label together with the
 * function that copies the document's members into the skin.
 */
#include "game/services/ToastSkinSettings.h"

#include "game/services/SettingsAsset.h"

std::shared_ptr<ToastSkinSettings> ToastSkinSettings::Parse(std::string_view text, const std::string& label) {
    return ParseAs<ToastSkinSettings>(text, label, [](const nlohmann::json& doc, ToastSkinSettings& skin) {
        skin.ReadBase(doc);
        // A missing member leaves the skin's existing value, so a file may omit it; one of the
        // wrong type throws.
        SettingsAsset::Field(doc, "mainModel", skin.mainModel);
        SettingsAsset::Field(doc, "modelOnBack", skin.modelOnBack);
        PlayerSkinSettings::VectorField(doc, "spinAxis", skin.spinAxis);
        PlayerSkinSettings::VectorField(doc, "normalPoseAngleOffset", skin.normalPoseAngleOffset);
        PlayerSkinSettings::VectorField(doc, "normalPosePositionOffset", skin.normalPosePositionOffset);
        PlayerSkinSettings::VectorField(doc, "surfPoseAngleOffset", skin.surfPoseAngleOffset);
        PlayerSkinSettings::VectorField(doc, "surfPosePositionOffset", skin.surfPosePositionOffset);
    });
}
