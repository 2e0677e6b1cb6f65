/*
 * Builds a cat skin from JSON text: ParseAs supplies the document and a skin to fill, the lambda
 * reads the inherited fields through ReadBase, then the model, head, tube and trail fields.
 */
#include "game/services/KittySkinSettings.h"

#include "game/services/SettingsAsset.h"

std::shared_ptr<KittySkinSettings> KittySkinSettings::Parse(std::string_view text, const std::string& label) {
    return ParseAs<KittySkinSettings>(text, label, [](const nlohmann::json& doc, KittySkinSettings& skin) {
        skin.ReadBase(doc);
        SettingsAsset::Field(doc, "mainKitty", skin.mainKitty);
        SettingsAsset::Field(doc, "kittyHead", skin.kittyHead);
        SettingsAsset::Field(doc, "tubeKitty", skin.tubeKitty);
        SettingsAsset::Field(doc, "tubeConnectorKitty", skin.tubeConnectorKitty);
        SettingsAsset::Field(doc, "trailSprite", skin.trailSprite);
    });
}
