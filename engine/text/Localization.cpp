/*
 * Loads a JSON table of texts by term and language, picks the first language, and answers lookups
 * in the current one. The state sits in the module instance that Get() returns from the running
 * Engine, except for the forced first language, which is a static outside it. Initialize has to
 * run first: it fills the table through Load and only then chooses the language, because the
 * choice depends on the list just read. Lookups go from terms_ to the row of a term and then to
 * current_, and a switch of language updates current_ before it tells the callbacks.
 */
#include "engine/text/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"
#include "engine/text/ShownName.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// 64 shifted left by 20 is 67,108,864 bytes (64 MiB), the limit handed to the file reader in Load.
constexpr std::size_t kMaxTermsBytes = std::size_t(64) << 20;

// The static is built at the first call, so code that runs during the start-up of other files can
// already use it. An empty optional means that the system locale decides.
std::optional<std::string>& Forced() {
    static std::optional<std::string> forced;
    return forced;
}

// Every test starts in English, whatever the machine's locale.
const bool kReset = StaticReset::Register([] { Forced() = "English"; });

// Language and country are compared exactly, case included. The returned key has to equal a name
// in the table's "languages" list byte for byte, spaces too, or HasLanguage will not find it.
std::optional<std::string> KeyForLocale(std::string_view language, std::string_view country) {
    struct Entry {
        const char* language;
        const char* country;
        const char* key;
    };
    // The first matching row wins and an empty country matches every country, so rows with a
    // country must stand before the general row of their language. "zh" with "HK" stops at the
    // second row, while "zh" with "CN" falls through to "Chinese (Simplified)".
    static const Entry kTable[] = {
        {"zh", "TW", "Chinese(Traditional)"},
        {"zh", "HK", "Chinese(Traditional)"},
        {"zh", "MO", "Chinese(Traditional)"},
        {"zh", "", "Chinese (Simplified)"},
        {"ja", "", "Japanese"},
        {"ko", "", "Korean"},
        {"fr", "", "French"},
        {"de", "", "German"},
        {"it", "", "Italian"},
        {"pt", "BR", "Portuguese (Brazil)"},
        {"pt", "", "Portuguese (Portugal)"},
        {"es", "", "Spanish"},
        {"uk", "", "Ukrainian"},
        {"ru", "", "Russian"},
        {"en", "", "English"},
    };
    for (const auto& entry : kTable)
        if (language == entry.language && (entry.country[0] == 0 || country == entry.country))
            return std::string(entry.key);
    return std::nullopt;
}

} // namespace

std::optional<std::string> Localization::SystemLanguage() {
    // SDL lists the locales by preference, ends the list with an entry whose language is null, and
    // may return null instead of a list. A locale that KeyForLocale does not know is passed over
    // for the next one. The list is one allocation, so a single SDL_free releases it.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::optional<std::string> result;
    if (locales) {
        for (SDL_Locale* l = locales; l->language && !result; ++l)
            result = KeyForLocale(l->language, l->country ? l->country : "");
        SDL_free(locales);
    }
    return result;
}

// Takes effect at the next Initialize; the current language stays as it is until then.
void Localization::ForceFirstLanguage(std::optional<std::string> language) {
    Forced() = std::move(language);
}

std::filesystem::path Localization::DefaultFile() {
    return Resources::ContentPath("terms/terms.json");
}

// Clears the old table first, so a failed load never leaves texts of an earlier file behind.
// Forgetting the past warnings lets a new table report its own missing terms.
bool Localization::Load(const std::filesystem::path& file) {
    languages_.clear();
    terms_.clear();
    missingWarned_.clear();
    std::string reason;
    const std::optional<std::string> read = save::ReadFileOrReason(file, kMaxTermsBytes, reason);
    if (!read) {
        Log::Error("The terms file \"{}\" cannot be read: {}", file.string(), reason);
        return false;
    }
    const std::string& text = *read;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("The terms file \"{}\" is damaged at byte {}: {}", file.string(), error.byte,
                   error.what());
        return false;
    } catch (const nlohmann::json::exception& error) {
        // Numbers out of range are reported as another kind of error than syntax.
        Log::Error("The terms file \"{}\" is damaged: {}", file.string(), error.what());
        return false;
    }
    // Returns false so that a failed check can log its place and leave Load in one statement.
    auto damaged = [&](const std::string& where) {
        Log::Error(
            "The terms file \"{}\" is damaged at {}: expected \"languages\" (a list of names) and \"terms\" "
            "(term → language → text)",
            file.string(), where);
        languages_.clear();
        terms_.clear();
        return false;
    };
    // The order of the tests matters: contains must confirm the key before [] is used, since [] on
    // a non-const object would insert a missing key as null.
    if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array())
        return damaged("\"languages\"");
    std::vector<std::string> languages;
    for (size_t i = 0; i < doc["languages"].size(); ++i) {
        if (!doc["languages"][i].is_string())
            return damaged(fmt::format("\"languages\"[{}]", i));
        languages.push_back(doc["languages"][i].get<std::string>());
    }
    decltype(terms_) terms;
    // "terms" may be absent: the languages then load without any text. The languages inside a term
    // are not checked against the list.
    if (doc.contains("terms")) {
        if (!doc["terms"].is_object())
            return damaged("\"terms\"");
        for (auto& [term, texts] : doc["terms"].items()) {
            if (!texts.is_object())
                return damaged(fmt::format("term \"{}\"", term));
            auto& row = terms[term];
            for (auto& [language, value] : texts.items()) {
                if (!value.is_string())
                    return damaged(fmt::format("term \"{}\", language \"{}\"", term, language));
                row[language] = value.get<std::string>();
            }
        }
    }
    // The members are replaced only once the whole file has passed, so a half-read table is never
    // visible.
    languages_ = std::move(languages);
    terms_ = std::move(terms);
    return true;
}

void Localization::Initialize(const std::filesystem::path& file) {
    Localization& self = Get();
    self.Load(file.empty() ? DefaultFile() : file);
    self.initialized_ = true;
    self.current_.clear();
    // A forced language replaces the system's one but must still be in the table. With "Korean"
    // asked for and a table of English and French, the result is "English". A table that lists
    // languages but neither of the two leaves current_ empty.
    std::optional<std::string> first = Forced() ? Forced() : SystemLanguage();
    if (first && HasLanguage(*first))
        self.current_ = *first;
    else if (HasLanguage("English") || self.languages_.empty())
        // Without a table (its error is logged already) the game still speaks its own language.
        self.current_ = "English";
}

bool Localization::initialized() {
    return Get().initialized_;
}

const std::string& Localization::CurrentLanguage() {
    return Get().current_;
}

const std::vector<std::string>& Localization::Languages() {
    return Get().languages_;
}

bool Localization::HasLanguage(std::string_view language) {
    const auto& languages = Get().languages_;
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// Choosing the language already in use succeeds without running the callbacks. On a real switch
// current_ changes first, so callbacks that translate get the new texts.
bool Localization::SetLanguage(std::string_view language) {
    Localization& self = Get();
    if (!HasLanguage(language))
        return false;
    if (self.current_ == language)
        return true;
    self.current_ = std::string(language);
    // A callback may add or remove callbacks: walk a copy.
    auto callbacks = self.callbacks_;
    for (auto& callback : callbacks)
        if (callback.fn)
            callback.fn();
    return true;
}

// On false, out keeps its former value.
bool Localization::TryTranslate(std::string_view term, std::string& out) {
    Localization& self = Get();
    auto row = self.terms_.find(term);
    if (row == self.terms_.end())
        return false;
    auto text = row->second.find(self.current_);
    if (text == row->second.end() || text->second.empty())
        return false;
    out = text->second;
    return true;
}

std::string Localization::TranslateOrTerm(std::string_view term) {
    std::string out;
    if (TryTranslate(term, out))
        return out;
    Localization& self = Get();
    // emplace reports true only for a new pair of term and language, so the same term warns again
    // after a switch of language but not twice in one.
    if (self.missingWarned_.emplace(std::string(term), self.current_).second)
        Log::Warning("Localization: no text for the term \"{}\" in {}", ShownName(term),
                     ShownName(self.current_));
    return std::string(term);
}

// Ids count up from 1 and are not given out again after a removal, so an old id cannot remove
// somebody else's callback.
int Localization::AddChangedCallback(std::function<void()> callback) {
    Localization& self = Get();
    int id = self.nextId_++;
    self.callbacks_.push_back({id, std::move(callback)});
    return id;
}

// An unknown id removes nothing, and the remaining callbacks keep their order.
void Localization::RemoveChangedCallback(int id) {
    auto& callbacks = Get().callbacks_;
    callbacks.erase(
        std::remove_if(callbacks.begin(), callbacks.end(), [id](const Callback& c) { return c.id == id; }),
        callbacks.end());
}

} // namespace engine
