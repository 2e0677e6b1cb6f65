/*
 * Turns speaker JSON files into typing speeds and text colours, registers their folder as
 * resources and gathers them into a table by key. Registration happens while the program's statics
 * are initialised and again on each static reset. Parse then supplies the settings for each file,
 * mending bad numbers and falling back to defaults on errors. The content check and
 * LoadSpeakerTable both walk the loaded assets and treat the first holder of a key as its owner.
 */
#include "game/flow/dialog/DialogCharacterSettings.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "game/services/SettingsAsset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The comma expression registers the folder first and then keeps the result of hooking the same
// function into static resets.
const bool kRegistered = (DialogCharacterSettings::RegisterShipped(),
                          engine::StaticReset::Register(&DialogCharacterSettings::RegisterShipped));

// An array of three or four numbers; alpha is 1 when left out.
engine::Color ReadColor(const nlohmann::json& value) {
    // The exceptions thrown here are caught in Parse, which turns them into one logged error and
    // default settings.
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw std::runtime_error("color is not an array of 3 or 4 numbers");
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            throw std::runtime_error("color is not an array of 3 or 4 numbers");
        channel[i] = value[i].get<float>();
    }
    return engine::Color(channel[0], channel[1], channel[2], channel[3]);
}

} // namespace

std::shared_ptr<DialogCharacterSettings> DialogCharacterSettings::Parse(std::string_view text,
                                                                        const std::string& label) {
    (void)kRegistered;
    auto settings = std::make_shared<DialogCharacterSettings>();
    auto doc = SettingsAsset::ParseObject(text, label);
    if (!doc)
        return settings;
    // Fields are read into a separate object, so a failure halfway leaves nothing behind: a file
    // with a good key and a bad color gives pure defaults, without that key.
    DialogCharacterSettings read;
    try {
        SettingsAsset::Field(*doc, "key", read.key);
        SettingsAsset::Field(*doc, "wordSpeed", read.wordSpeed);
        if (auto it = doc->find("color"); it != doc->end())
            read.color = ReadColor(*it);
    } catch (const std::exception& e) {
        engine::Log::Error("Speaker asset \"{}\" does not fit: {}; the defaults are used", label, e.what());
        return settings;
    }
    // The finite test is needed because NaN compares false with 0 and would pass the second test.
    // A speed of -1 or 0 becomes 0.05.
    if (!std::isfinite(read.wordSpeed) || read.wordSpeed <= 0) {
        engine::Log::Warning("Speaker asset \"{}\": wordSpeed {} is not a positive number; {} is used", label,
                             read.wordSpeed, kDefaultWordSpeed);
        read.wordSpeed = kDefaultWordSpeed;
    }
    engine::Color clamped(std::clamp(read.color.r, 0.0f, 1.0f), std::clamp(read.color.g, 0.0f, 1.0f),
                          std::clamp(read.color.b, 0.0f, 1.0f), std::clamp(read.color.a, 0.0f, 1.0f));
    // The comparison limits the warning to colours that were really changed: a red of 1.5 becomes
    // 1 and is reported, while 0.5 passes silently.
    if (clamped.r != read.color.r || clamped.g != read.color.g || clamped.b != read.color.b ||
        clamped.a != read.color.a) {
        engine::Log::Warning("Speaker asset \"{}\": color channels are kept within 0..1", label);
        read.color = clamped;
    }
    *settings = std::move(read);
    return settings;
}

void DialogCharacterSettings::RegisterShipped() {
    // This also runs on every static reset, so the earlier registration is removed before the
    // folder is registered again.
    engine::Resources::UnregisterFolder(kFolder);
    SettingsAsset::RegisterFolder<DialogCharacterSettings>(
        kFolder, [](const std::string&) -> SettingsAsset::Parser<DialogCharacterSettings> { return &Parse; });
}

void DialogCharacterSettings::RegisterChecks() {
    engine::ContentCheck::Register("speakers", [](engine::ContentReport& report) { CheckContent(report); });
}

void DialogCharacterSettings::CheckContent(engine::ContentReport& report) {
    std::map<std::string, std::string, std::less<>> firstPath;
    for (const std::string& path : engine::Resources::Paths<DialogCharacterSettings>(kFolder)) {
        auto settings = engine::Resources::Load<DialogCharacterSettings>(path);
        if (!settings)
            continue;
        // The first path stays in the map, so three assets with one key give two problems, both
        // naming the first asset.
        if (auto it = firstPath.find(settings->key); it != firstPath.end())
            report.AddProblem(path, "key",
                              "the key \"" + settings->key + "\" is already that of \"" + it->second + "\"");
        else
            firstPath.emplace(settings->key, path);
    }
}

// Walks the assets in the order the resources list them, copying each into the table, so the
// result doesn't depend on the loaded assets staying alive. An asset that fails to load is skipped
// without counting against uniqueness.
DialogScript::SpeakerTable DialogScript::LoadSpeakerTable(bool* unique) {
    SpeakerTable table;
    std::map<std::string, std::string, std::less<>> firstPath;
    bool ok = true;
    for (const std::string& path :
         engine::Resources::Paths<DialogCharacterSettings>(DialogCharacterSettings::kFolder)) {
        auto settings = engine::Resources::Load<DialogCharacterSettings>(path);
        if (!settings)
            continue;
        if (auto it = firstPath.find(settings->key); it != firstPath.end()) {
            engine::Log::Error("Speaker assets \"{}\" and \"{}\" share the key \"{}\"; the first is used",
                               it->second, path, settings->key);
            ok = false;
            // A duplicate is left out entirely, so neither its speed nor its colour mixes with the
            // first asset's values.
            continue;
        }
        firstPath.emplace(settings->key, path);
        table.emplace(settings->key, *settings);
    }
    // The result is written on both outcomes, so the caller needn't set the flag beforehand;
    // passing null leaves just the log to tell of duplicates.
    if (unique)
        *unique = ok;
    return table;
}
