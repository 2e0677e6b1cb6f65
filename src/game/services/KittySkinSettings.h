#pragma once
// A skin of the cat: its model, head material, tube looks and trail picture.

#include "game/services/PlayerSkinSettings.h"

#include <vector>

class KittySkinSettings : public PlayerSkinSettings {
public:
    std::string mainKitty;
    std::string kittyHead;
    std::vector<std::string> tubeKitty;
    std::vector<std::string> tubeConnectorKitty;
    std::string trailSprite;

    // The asset from its JSON text; none with one error naming the label when it does not fit.
    static std::shared_ptr<KittySkinSettings> Parse(std::string_view text, const std::string& label);
};
