#pragma once
// The terms table: languages in menu order and term → language → text, read from
// "content/terms/terms.json". One per engine; the first language is the system locale's when the
// table has it, else "English".

#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization final : public EngineModule {
public:
    // Loads the table (the shipped one unless a file is given) and picks the first language. A damaged
    // file gives one error with the file and position and leaves the table empty, in English.
    static void Initialize(const std::filesystem::path& file = {});
    static bool initialized();
    static const std::string& CurrentLanguage();
    static const std::vector<std::string>& Languages();
    static bool HasLanguage(std::string_view language);
    // False, changing nothing, for a language the table lacks; callbacks run after a real switch.
    static bool SetLanguage(std::string_view language);
    // False for a missing term or an empty text in the current language: no other language is tried.
    static bool TryTranslate(std::string_view term, std::string& out);
    // The translation, or the term itself with a warning naming it, so that a missing term shows
    // on screen as its key.
    static std::string TranslateOrTerm(std::string_view term);

    static int AddChangedCallback(std::function<void()> callback);
    static void RemoveChangedCallback(int id);

    // The language the system asks for, as a table key ("French", "Chinese (Simplified)", ...), or none.
    static std::optional<std::string> SystemLanguage();
    // Tests fix the first language so that results do not depend on the machine; none restores the locale.
    static void ForceFirstLanguage(std::optional<std::string> language);
    static std::filesystem::path DefaultFile();

private:
    static Localization& Get() { return Engine::Current().GetModule<Localization>(); }
    bool Load(const std::filesystem::path& file);

    bool initialized_ = false;
    std::vector<std::string> languages_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    std::string current_;
    struct Callback {
        int id;
        std::function<void()> fn;
    };
    std::vector<Callback> callbacks_;
    int nextId_ = 1;
    // Terms already reported missing, by language: a menu built at every opening reports each once.
    std::set<std::pair<std::string, std::string>, std::less<>> missingWarned_;
};

} // namespace engine
