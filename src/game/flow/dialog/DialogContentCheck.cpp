/*
 * Cross-checks dialog keys and speaker names against the English texts of the terms file and
 * reports the gaps as problems. Check loads those texts once into a map, then walks the dialog
 * units of the scanned levels, the keys that components declared, and the speakers named in the
 * parsed scripts. Declared keys live in one process-wide list, so a component is covered only if
 * it calls DeclareKeys before the check runs. Level files that cannot be read or parsed are passed
 * over without a report from here.
 */
#include "game/flow/dialog/DialogContentCheck.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/flow/dialog/DialogCharacterSettings.h"
#include "game/flow/dialog/DialogScript.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/DialogUnit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace DialogContentCheck {

namespace {

constexpr const char* kLanguage = "English";

// The list is created on first use, so keys may be declared during static initialisation of
// another source file. Entries are appended without merging, so a component that declares twice is
// checked twice.
std::vector<std::pair<std::string, std::vector<std::string>>>& Declared() {
    static std::vector<std::pair<std::string, std::vector<std::string>>> declared;
    return declared;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::string reason;
    return engine::save::ReadFileOrReason(file, engine::save::SaveFile::kMaxFileSize, reason);
}

// The English texts by term; none when the file cannot be read (the terms have their own check).

const char* TermPrefix(int32_t typeToggle) {
    // Values other than 1 and 2 count as a dialog, including the 0 that IntOf answers for a unit
    // without the setting.
    switch (typeToggle) {
    case 1:
        return "hints/";
    case 2:
        return "instructions/";
    default:
        return "dialogs/";
    }
}

int32_t IntOf(const UnitData& record, const std::string& key) {
    if (!record.intDict)
        return 0;
    const auto it = record.intDict->find(key);
    return it == record.intDict->end() ? 0 : it->second;
}

std::string StringOf(const UnitData& record, const std::string& key) {
    if (!record.stringDict)
        return {};
    const auto it = record.stringDict->find(key);
    return it == record.stringDict->end() ? std::string() : it->second;
}

} // namespace

std::map<std::string, std::string, std::less<>> EnglishTerms(const std::filesystem::path& file) {
    std::map<std::string, std::string, std::less<>> english;
    const std::optional<std::string> text = ReadText(file);
    // Exceptions are switched off: damaged JSON gives a discarded value, which the is_object test
    // below turns into an empty map.
    const nlohmann::json doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!doc.is_object() || !doc.contains("terms") || !doc["terms"].is_object())
        return english;
    // A term whose English text is missing, not a string or empty stays out of the map, so the
    // checks treat all three as untranslated.
    for (const auto& [term, texts] : doc["terms"].items())
        if (texts.is_object() && texts.contains(kLanguage) && texts[kLanguage].is_string() &&
            !texts[kLanguage].get<std::string>().empty())
            english.emplace(term, texts[kLanguage].get<std::string>());
    return english;
}

void DeclareKeys(std::string component, std::vector<std::string> keys) {
    Declared().emplace_back(std::move(component), std::move(keys));
}

void ClearDeclaredKeys() {
    Declared().clear();
}

void Register() {
    engine::ContentCheck::Register("dialogs", [](engine::ContentReport& report) {
        Check(LevelSceneTable::ContentRoot(), engine::Resources::ContentPath("terms/terms.json"), report);
    });
}

void Check(const std::filesystem::path& levels, const std::filesystem::path& terms,
           engine::ContentReport& report) {
    const auto english = EnglishTerms(terms);
    const std::string termsFile = terms.string();

    for (const LevelScene::Source& source : LevelSceneTable::ScanFolder(levels).scenes) {
        const auto bytes = ReadText(source.levelFile);
        if (!bytes)
            continue;
        std::string reason;
        const auto level = LevelData::ReadFile(*bytes, source.levelFile.string(), reason);
        if (!level)
            continue;
        for (const UnitData& record : level->unitDataList) {
            if (record.type != UnitType::Dialog)
                continue;
            const std::string key = StringOf(record, DialogUnit::TOGGLE_DIALOG_KEY);
            const int32_t type = IntOf(record, DialogUnit::TOGGLE_DIALOG_TYPE);
            // In level "L12" a hint unit with key "3" looks for "hints/L12_3", while key "intro"
            // is long enough to stay "hints/intro". The mode is fixed to play, so the editor's
            // level key is not read and can be left empty.
            const std::string term =
                TermPrefix(type) + DialogScript::LevelSpecificKey(key, true, source.settings.levelKey, {});
            if (!english.count(term))
                report.AddProblem(source.levelFile.string(), fmt::format("unit {}", record.uid),
                                  fmt::format("the dialog key \"{}\" of level \"{}\" has no {} text \"{}\"",
                                              key, source.settings.levelKey, kLanguage, term));
        }
    }

    // Declared keys are looked up as they stand: a short one gets no level key here, because a
    // component is not tied to a level.
    for (const auto& [component, keys] : Declared())
        for (const std::string& key : keys)
            if (!english.count("dialogs/" + key))
                report.AddProblem(
                    termsFile, "dialogs/" + key,
                    fmt::format("the scene component \"{}\" starts the dialog \"{}\", which has no "
                                "{} text",
                                component, key, kLanguage));

    const DialogScript::SpeakerTable speakers = DialogScript::LoadSpeakerTable();
    for (const auto& [term, text] : english) {
        // Comparing at position 0 is a prefix test. Instructions are left out because they are
        // shown untagged and name no speakers.
        if (term.rfind("dialogs/", 0) != 0 && term.rfind("hints/", 0) != 0)
            continue;
        // Collected in a set, so a speaker with many lines is reported once per term. The language
        // speed of 1 passed below has no bearing on the names.
        std::set<std::string> missing;
        for (const DialogSingleEntry& entry : DialogScript::BuildData(text, 1.0f, speakers, term))
            if (entry.character != "Broadcast" && !speakers.count(entry.character))
                missing.insert(entry.character);
        for (const std::string& speaker : missing)
            report.AddProblem(termsFile, term,
                              fmt::format("the speaker \"{}\" has no speaker asset", speaker));
    }
}

} // namespace DialogContentCheck
