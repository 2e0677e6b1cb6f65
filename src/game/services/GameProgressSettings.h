#pragma once
// The progress settings asset: every unlockable and feature the game knows, whether each starts
// unlocked, and the one-line-per-entry text form of the unlockables that authors edit.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GameProgressSettingsEntry {
    std::string key;
    bool defaultUnlockOnSteam = false;
    bool defaultUnlockOnConsole = false;
    std::string desc;

    // This build runs on desktops and phones, never on a console.
    static constexpr bool kConsoleBuild = false;

    bool defaultUnlock() const { return DefaultUnlockOn(kConsoleBuild); }
    bool DefaultUnlockOn(bool console) const { return console ? defaultUnlockOnConsole : defaultUnlockOnSteam; }

    bool operator==(const GameProgressSettingsEntry&) const = default;
};

class GameProgressSettings {
public:
    static constexpr const char* kResourcePath = "Misc/Game Progress Settings";
    static constexpr char NEW_LINE = '\n';
    static constexpr char COMMA = ',';

    std::vector<GameProgressSettingsEntry> unlockables;
    std::vector<GameProgressSettingsEntry> features;
    std::string rawText;

    // Rebuilds `unlockables` from `rawText`. A flag field that is not a truth value ends the reading
    // with one error naming the line (false); the entries read before it stay.
    bool ParseRawTextUnlockables();
    // Rebuilds `rawText` from `unlockables`.
    void ParseToRawUnlockables();

    // "true" or "false" in any letter case, surrounded by blanks (a carriage return among them).
    static bool TryParseTruth(std::string_view text, bool& value);

    // The asset from its JSON text; none with one error naming the label when it does not fit.
    static std::shared_ptr<GameProgressSettings> Parse(std::string_view text, const std::string& label);
    // The registered asset, or none when it cannot be loaded.
    static std::shared_ptr<GameProgressSettings> Get();
    // Registers the shipped asset under its resource path (again after a test put another there).
    static void RegisterShipped();
};
