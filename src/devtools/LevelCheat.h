#pragma once
// Developer cheats: the stored free-move flag that switches the characters' free-move abilities on,
// the stored "normal state" flag whose absence of normal state is developer mode, the two-player
// switch, and the level skips.

#include <optional>
#include <string>

class LevelCheat {
public:
    LevelCheat() = delete;

    static constexpr const char* CHEAT_KEY = "zuri free move cheat";
    static constexpr const char* CHEAT_FILE = "Save V2/ZuriMaker Raw.es3";
    static constexpr const char* NORMAL_STATE = "normal state";
    static constexpr const char* LEVEL_DESIGN_MENU = "level design on";

    // Puts every developer command into the console's registry; called once at start-up. Commands
    // of other developer tools register themselves beside these through the same registry.
    static void RegisterCommands();

    // The stored flag (the code is not read); false when the file cannot be read, which the save
    // library reports, and nothing is written.
    static bool GetCheatState();
    static bool GetCheatState(int code);
    // The developer code only (DeveloperSettings): stores the flag, hands it to the scene's player
    // registry, and logs it.
    static void SetCheatState(int code, bool state);
    // The stored "normal state" flag of the cheat file; true when it is missing or cannot be read
    // (the reason is logged), so that a damaged file never turns developer mode on.
    static bool GetNormalState();
    static void SetNormalState(bool state);
    // Developer mode: not the normal state.
    static bool InDevMode();
    // The title menu's level-editor entry, stored in the save layer's default file.
    static bool GetLevelDesignMenu();
    static void SetLevelDesignMenu(bool on);
    // The one test for what only developers see (the level designer's notices among them): the level
    // is played from the editor, one of the editor's own modes runs, or developer mode is on.
    static bool InDeveloperSession();
    // Every skin unlocked; the skin choice, the progress and every cached file stored.
    static void UnlockAllSkins();
    // The scene's control mapper opens its screen, the console hidden first.
    static void SetControlMapper();
    // The state rule on each outline renderer of the main camera, one by one.
    static void SetOutlineEnable(int state);
    // The console's state argument: 1 on, 0 off, -1 the other of `current`, anything else none.
    static std::optional<bool> ApplyState(int state, bool current);
    // Log texts spell booleans this way.
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
    // 1 lets the toast's input interrupt the assembled cat's walking.
    static void SetTwoPlayerMode(int state);
    // Nothing while a scene loads. By game mode: the opening scene skips its first part, the video
    // scene goes to the first level, a level goes on to the next node without finishing this one,
    // the designer's and the cartridge's play step to their next level; then the console hides.
    // Other modes do nothing and leave the console open.
    static void SkipToNextLevel();
    // Nothing while a scene loads; else the console hides, then a cartridge plays its previous level
    // and a level replays the one the last next-level step left (if any).
    static void BackToLastLevel();
};
