/*
 * Turns a folder of JSON files into dialog styles looked up by key. ReadFolder lists and sorts the
 * paths, reads each file and hands its text to Parse, which accepts a style whole or not at all.
 * LoadRegistry then folds the sorted list into a map, so name order settles which of two equal
 * keys stays. A bad file costs one warning and does not stop the rest.
 */
#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// A style is a handful of short texts; anything larger is not one.
constexpr size_t kMaxStyleBytes = 64 * 1024;

// False when the member is present with another type than text (null reads as empty text).
bool TextField(const nlohmann::json& doc, const char* name, std::string& out) {
    // A missing or null member leaves `out` untouched, so the style keeps its empty default.
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<LdDialogStyle> LdDialogStyle::Parse(std::string_view text, const std::string& label) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("The dialog style \"{}\" is not a JSON object; it is left out", label);
        return std::nullopt;
    }
    auto key = doc.find("key");
    // The type is tested before get_ref, which throws on a value that is not a string.
    if (key == doc.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        engine::Log::Warning("The dialog style \"{}\" has no text \"key\"; it is left out", label);
        return std::nullopt;
    }
    LdDialogStyle style;
    style.key = key->get<std::string>();
    bool fits = true;
    // Unlike the text members, a null here counts as the wrong type and the style is left out.
    if (auto input = doc.find("haveInput"); input != doc.end()) {
        if (input->is_boolean())
            style.haveInput = input->get<bool>();
        else
            fits = false;
    }
    // Stops at the first member that does not fit, so a file with several bad ones still gives a
    // single warning.
    fits = fits && TextField(doc, "mainTitle", style.mainTitle) &&
           TextField(doc, "submitText", style.submitText) && TextField(doc, "cancelText", style.cancelText) &&
           TextField(doc, "blankText", style.blankText) &&
           TextField(doc, "defaultMainText", style.defaultMainText);
    if (!fits) {
        engine::Log::Warning("The dialog style \"{}\" holds a member of the wrong type; it is left out",
                             label);
        return std::nullopt;
    }
    return style;
}

std::vector<LdDialogStyleFile> LdDialogStyle::ReadFolder(const fs::path& folder) {
    std::vector<fs::path> paths;
    std::error_code ec;
    // The error-code forms do not throw: a missing folder gives an empty list, and an error midway
    // ends the listing with the paths found so far. The extension must match exactly, so "A.JSON"
    // is passed over.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json")
            paths.push_back(it->path());
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(paths.begin(), paths.end());
    std::vector<LdDialogStyleFile> files;
    for (const fs::path& path : paths) {
        const std::string name = path.filename().string();
        std::string reason;
        const auto text = engine::save::ReadFileOrReason(path, kMaxStyleBytes, reason);
        if (!text) {
            engine::Log::Warning("The dialog style \"{}\" cannot be read ({}); it is left out", name, reason);
            continue;
        }
        if (auto style = Parse(*text, name))
            files.push_back({name, std::move(*style)});
    }
    return files;
}

std::map<std::string, LdDialogStyle> LdDialogStyle::LoadRegistry(const fs::path& folder) {
    std::map<std::string, LdDialogStyle> registry;
    // Assignment overwrites: if "a.json" and "b.json" share a key, the style from "b.json"
    // remains.
    for (LdDialogStyleFile& file : ReadFolder(folder))
        registry[file.style.key] = std::move(file.style);
    return registry;
}

fs::path LdDialogStyle::ShippedFolder() {
    return engine::Resources::ContentPath(kFolder);
}
