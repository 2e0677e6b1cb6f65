/*
 * Builds a DialogEntrySet from translated text and sends it out with ShowDialog; the HideDialogEnd
 * event closes the cycle. A dialog starts from a source or from a key, and both triggers first
 * record what they were asked for, so that OnLanguageChange can run the same trigger again. Input
 * is switched off only once a set has been sent, and OnHideDialogEnd switches it on again if the
 * event asks for it. The speaker table is read once and serves every set built after that.
 */
#include "game/flow/dialog/DialogsManager.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/events/BusObserver.h"
#include "engine/text/Localization.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogScript.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/services/GameSettings.h"
#include "game/ui/menus/InGameUIManager.h"

engine::Ref<DialogsManager> DialogsManager::instance;

namespace {

const bool kReset = engine::StaticReset::Register([] { DialogsManager::instance = nullptr; });

// The manager is where shown sets come from, so the trace learns to read them here.
const bool kFormatter = (engine::BusObserver::RegisterFormatter<DialogEntrySet*>(
                             [](DialogEntrySet* const& set) { return FormatForTrace(set); }),
                         true);

std::string LanguageKey() {
    return GameSettings::instance()->LanguageKey;
}

// Any type without a case of its own, Unknown included, falls under the dialogs prefix.
const char* TermFormat(DialogType type) {
    switch (type) {
    case DialogType::Hint:
        return "hints/";
    case DialogType::Instruction:
        return "instructions/";
    default:
        return "dialogs/";
    }
}

// Falls back to the general manager while the member is unset, as it is before Start; callers
// still check the result for null.
VeInputManager* InputOf(ZuriInputManager* input) {
    return input ? input : VeInputManager::GetInstance();
}

} // namespace

const engine::ListenerTable& DialogsManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&DialogsManager::TriggerDialogSource>("TriggerDialogSource",
                                                         {GameEvent::TriggerDialogBySource}),
        engine::On<&DialogsManager::TriggerDialogByKeyShort>("TriggerDialogByKeyShort",
                                                             {GameEvent::TriggerDialogByKey}),
        engine::On<&DialogsManager::TriggerDialogByKeyExtra>("TriggerDialogByKeyExtra",
                                                             {GameEvent::TriggerDialogByKeyExtra}),
        engine::On<&DialogsManager::OnHideDialogEnd>("OnHideDialogEnd", {GameEvent::HideDialogEnd}),
    };
    return table;
}

void DialogsManager::Awake() {
    (void)kReset;
    (void)kFormatter;
    // The static GetTime answers -1 until this is set.
    instance = this;
}

void DialogsManager::Start() {
    LoadCharacterSettings();
    input = ZuriInputManager::GetInstance();
}

void DialogsManager::OnEnable() {
    // An id of 0 stands for no callback, so enabling twice in a row registers only one.
    if (!languageCallback_)
        languageCallback_ = engine::Localization::AddChangedCallback([this] { OnLanguageChange(); });
}

void DialogsManager::OnDisable() {
    if (languageCallback_)
        engine::Localization::RemoveChangedCallback(languageCallback_);
    languageCallback_ = 0;
}

void DialogsManager::OnDestroy() {
    // Does nothing if OnDisable has already run, since the id is then 0; otherwise it removes the
    // callback, whose lambda holds a bare pointer to this object.
    OnDisable();
    // Another manager may have put itself here in its own Awake, and its reference must stay.
    if (instance.Get() == this)
        instance = nullptr;
}

void DialogsManager::LoadCharacterSettings() {
    if (settingsLoaded_)
        return;
    // Set before the load, so the assets are read once even if the table comes back empty.
    settingsLoaded_ = true;
    characterSettingsDict = DialogScript::LoadSpeakerTable();
}

std::string DialogsManager::SourceTerm(const DialogSource& source) {
    const std::string key =
        DialogScript::LevelSpecificKey(source.key, GameLauncher::GameMode == GameMode::PlayLevel,
                                       LevelContainerFlow::LevelKey, LdEditFlowControl::LevelKey);
    // If LevelSpecificKey returns W01_L01, a hint gets hints/W01_L01 and an instruction
    // instructions/W01_L01.
    return TermFormat(source.type) + key;
}

std::string DialogsManager::SourceRawText(const DialogSource& source) {
    const std::string term = SourceTerm(source);
    std::string raw;
    if (engine::Localization::TryTranslate(term, raw))
        return raw;
    // Cuts at the first slash, the one TermFormat put in: dialogs/W01_L01 gives W01_L01, and a
    // later slash in the key stays.
    return term.substr(term.find('/') + 1);
}

float DialogsManager::GetTime(DialogSource* source) {
    if (!source || !instance)
        return -1;
    return DialogScript::GetTime(SourceRawText(*source), SourceTerm(*source));
}

// Two switches go off together, the input manager and the in-game UI's flag; OnHideDialogEnd has
// to set both again.
void DialogsManager::SwitchInputOff() {
    if (VeInputManager* manager = InputOf(input.Get()))
        manager->DeActive();
    InGameUIManager::ListenToInput = false;
}

void DialogsManager::TriggerDialogSource(DialogSource* source) {
    // Stored before the checks, so a null source also makes the manager forget the previous one.
    usingDialogSource = source;
    if (!source || source->type == DialogType::Unknown)
        return;
    // A dialog of the scene's first frame comes before the manager's Start.
    LoadCharacterSettings();
    const std::string raw = SourceRawText(*source);
    const float factor = DialogScript::GetLanguageSpeed(LanguageKey(), overrideLanguageSpeed);
    DialogEntrySet set;
    // Instructions have a parser of their own, which takes neither the speakers nor the term.
    set.entries = source->type == DialogType::Instruction
                      ? DialogScript::BuildDataByInstructionString(raw, factor)
                      : DialogScript::BuildData(raw, factor, characterSettingsDict, SourceTerm(*source));
    // Leaves before input is switched off: with nothing shown, no end of this dialog would come to
    // switch it on again.
    if (set.entries.empty())
        return;
    set.shouldLoop = source->type == DialogType::Hint;
    set.inputControlContinue = source->inputControlContinue;
    set.sourcePosition = source->transform()->position();
    set.type = source->type;
    // The set lives on this stack frame and goes out by pointer, so a listener that needs it after
    // the call must copy it.
    GameUtil::Dispatch(this, GameEvent::ShowDialog, &set);
    // Comes after the dispatch, so it has the last word over what listeners do to input while they
    // receive the set.
    if (source->shouldDisableInput)
        SwitchInputOff();
}

void DialogsManager::TriggerDialogByKeyExtra(std::string key, bool shouldDisableInput,
                                             bool inputControlContinue) {
    usingDialogKey = key;
    keyDisableInput_ = shouldDisableInput;
    keyInputControlContinue_ = inputControlContinue;
    const std::string term = "dialogs/" + key;
    std::string raw;
    // Unlike a source, which falls back to its key, an untranslated key shows nothing and leaves
    // input untouched.
    if (!engine::Localization::TryTranslate(term, raw))
        return;
    LoadCharacterSettings();
    DialogEntrySet set;
    set.entries =
        DialogScript::BuildData(raw, DialogScript::GetLanguageSpeed(LanguageKey(), overrideLanguageSpeed),
                                characterSettingsDict, term);
    if (set.entries.empty())
        return;
    set.shouldLoop = false;
    set.inputControlContinue = inputControlContinue;
    set.type = DialogType::Dialog;
    GameUtil::Dispatch(this, GameEvent::ShowDialog, &set);
    if (shouldDisableInput)
        SwitchInputOff();
}

void DialogsManager::TriggerDialogByKeyShort(std::string key) {
    TriggerDialogByKeyExtra(std::move(key), true, true);
}

void DialogsManager::OnHideDialogEnd(bool shouldRecoverInput) {
    // Switches input on whether or not the ending dialog had switched it off; with false both
    // switches stay as they are.
    if (shouldRecoverInput) {
        if (VeInputManager* manager = InputOf(input.Get()))
            manager->Active();
        InGameUIManager::ListenToInput = true;
    }
    // Cleared in either case, so that a later language change does not bring back a finished
    // dialog.
    usingDialogSource = nullptr;
    usingDialogKey.reset();
}

void DialogsManager::OnLanguageChange() {
    // Raised just for the trigger below, which reads it while building the set; left on, it would
    // also change the speed of later dialogs.
    overrideLanguageSpeed = true;
    // A source takes precedence over a key. The key trigger writes usingDialogKey again while
    // running, which works because it takes its key by value.
    if (usingDialogSource)
        TriggerDialogSource(usingDialogSource.Get());
    else if (usingDialogKey)
        TriggerDialogByKeyExtra(*usingDialogKey, keyDisableInput_, keyInputControlContinue_);
    overrideLanguageSpeed = false;
}

void DialogsManager::Continue() {
    GameUtil::Dispatch(this, GameEvent::ContinueDialog);
}

// Records no key and leaves input alone, so a language change does not restart a test text.
void DialogsManager::TestShow(std::string key) {
    const std::string term = "dialogs/" + key;
    DialogEntrySet set;
    set.entries = DialogScript::BuildData(
        engine::Localization::TranslateOrTerm(term),
        DialogScript::GetLanguageSpeed(LanguageKey(), overrideLanguageSpeed), characterSettingsDict, term);
    set.inputControlContinue = false;
    set.type = DialogType::Unknown;
    GameUtil::Dispatch(this, GameEvent::ShowDialog, &set);
}
