#pragma once
// Turns a dialog's localised text into an entry set and sends it to the display: started by a source
// or by key. It switches player input off while such a dialog runs and on again when the display
// reports the end, and restarts the running dialog, typed at once, when the language changes.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "game/flow/dialog/DialogCharacterSettings.h"

#include <optional>
#include <string>

class DialogSource;
class ZuriInputManager;

class DialogsManager : public engine::EventListener {
public:
    static constexpr const char* FullName = "DialogsManager";
    static constexpr const char* DEFAULT_TEST_KEY = "W01_L01";

    // The scene's manager; none in scenes without one.
    static engine::Ref<DialogsManager> instance;

    DialogScript::SpeakerTable characterSettingsDict;
    engine::Ref<DialogSource> usingDialogSource;
    std::optional<std::string> usingDialogKey;
    bool overrideLanguageSpeed = false;
    engine::Ref<ZuriInputManager> input;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reads the speaker assets; only the first call does.
    void LoadCharacterSettings();

    void TriggerDialogSource(DialogSource* source);
    void TriggerDialogByKeyExtra(std::string key, bool shouldDisableInput, bool inputControlContinue);
    void TriggerDialogByKeyShort(std::string key);
    void OnHideDialogEnd(bool shouldRecoverInput);
    void OnLanguageChange();

    // The time tag of the source's text, -1 without one or without a manager in the scene.
    static float GetTime(DialogSource* source);
    void Continue();
    void TestShow(std::string key = DEFAULT_TEST_KEY);

    // The term of a source's text: its type's prefix and its key, made level-specific when short.
    static std::string SourceTerm(const DialogSource& source);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // The source's text in the current language, or its key when untranslated.
    static std::string SourceRawText(const DialogSource& source);
    void SwitchInputOff();

    bool settingsLoaded_ = false;
    int languageCallback_ = 0;
    // A key dialog restarts after a language change with the flags it was started with.
    bool keyDisableInput_ = true;
    bool keyInputControlContinue_ = true;
};
