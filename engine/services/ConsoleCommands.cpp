/*
 * Turns a typed line into a handler call. Run splits the line into words, finds the first one in
 * the registry, picks the form by the number of words left, converts those by the form's parameter
 * kinds and calls the handler. No handler starts before all arguments have converted, so a bad
 * line has no partial effect. The help command is registered like any other and reads the same
 * registry. ConsoleHistory stands apart: Run does not feed it.
 */
#include "engine/services/ConsoleCommands.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace engine {

std::string_view ToString(ConsoleParam kind) {
    switch (kind) {
    case ConsoleParam::Int:
        return "int";
    case ConsoleParam::Float:
        return "float";
    case ConsoleParam::String:
        return "string";
    }
    return "?";
}

namespace {

// Joins the counts in the map's ascending order: forms for 0, 1 and 3 give "0, 1 or 3 arguments".
// The singular is used only when the single form takes exactly one.
std::string Counts(const std::map<size_t, ConsoleCommands::Form>& forms) {
    std::string text;
    size_t at = 0;
    for (const auto& [count, form] : forms) {
        if (at > 0)
            text += at + 1 == forms.size() ? " or " : ", ";
        text += std::to_string(count);
        ++at;
    }
    const bool one = forms.size() == 1 && forms.begin()->first == 1;
    return text + (one ? " argument" : " arguments");
}

std::string Usage(const std::string& name, const ConsoleCommands::Form& form) {
    std::string text = name;
    for (ConsoleParam kind : form.params)
        text += fmt::format(" <{}>", ToString(kind));
    if (!form.description.empty())
        text += " - " + form.description;
    return text;
}

} // namespace

// Both handlers capture this, so the object must stay at its address for as long as help can run.
ConsoleCommands::ConsoleCommands() {
    Register("help", "list every command", {}, [this](const ConsoleArgs& args) { Help(args); });
    Register("help", "show a command's forms", {ConsoleParam::String},
             [this](const ConsoleArgs& args) { Help(args); });
}

// Compares character ranges directly, so the locale has no say and the bytes of non-ASCII letters
// are refused.
bool ConsoleCommands::IsValidName(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool ConsoleCommands::Register(const std::string& name, std::string description,
                               std::vector<ConsoleParam> params, Handler handler) {
    if (!IsValidName(name)) {
        Log::Error("The console command name \"{}\" is not lower-case letters, digits and underscores", name);
        return false;
    }
    // This creates the entry for a new name, and a form is stored in it below. A registered name
    // therefore has at least one form, which Help relies on when it reads forms.begin().
    auto& forms = commands_[name];
    // Taken now because params is moved away below.
    const size_t count = params.size();
    if (forms.contains(count))
        Log::Warning("The console command {} with {} arguments was registered again; the new one replaces it",
                     name, count);
    forms[count] = Form{std::move(description), std::move(params), std::move(handler)};
    return true;
}

bool ConsoleCommands::Has(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

const std::map<size_t, ConsoleCommands::Form>* ConsoleCommands::Forms(std::string_view name) const {
    auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : &found->second;
}

// The flag inWord is kept apart from the word's text so that "" counts as an empty argument.
// Quotes may also open in the middle of a word: say "a b"c "" gives the three words say, a bc and
// an empty one.
std::optional<std::vector<std::string>> ConsoleCommands::Split(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A backslash before any other character is kept as it is, so a quoted "C:\dir" needs
            // no doubling.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            // The string may have been moved from, so it is cleared before the next word is built
            // in it.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "Unbalanced quote";
        return std::nullopt;
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// The parse must end at the word's end: "12x" stops early and is refused. So are "2147483648",
// which does not fit, and "+5", as from_chars takes no plus sign.
std::optional<int32_t> ConsoleCommands::ParseInt(std::string_view word) {
    int32_t value = 0;
    const char* end = word.data() + word.size();
    auto [at, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// "1e3" reads as 1000, while "1,5" stops at the comma and is refused. from_chars also accepts
// "inf" and "nan", hence the check for a finite value.
std::optional<float> ConsoleCommands::ParseFloat(std::string_view word) {
    float value = 0;
    const char* end = word.data() + word.size();
    // from_chars reads the C locale's notation whatever the process's locale is.
    auto [at, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || at != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool ConsoleCommands::Run(std::string_view line) {
    std::string error;
    auto words = Split(line, error);
    if (!words) {
        Log::Warning("{}", error);
        return false;
    }
    if (words->empty())
        return false;
    const std::string name = words->front();
    auto found = commands_.find(name);
    if (found == commands_.end()) {
        Log::Warning("Unknown command: {}", name);
        return false;
    }
    // The command's own name is not an argument: "give sword 3" looks for the form with 2.
    const size_t count = words->size() - 1;
    auto form = found->second.find(count);
    if (form == found->second.end()) {
        Log::Warning("{} takes {}", name, Counts(found->second));
        return false;
    }
    std::vector<ConsoleArgs::Value> values;
    for (size_t i = 0; i < count; ++i) {
        // Word 0 is the name, so parameter i takes word i + 1.
        const std::string& word = (*words)[i + 1];
        const ConsoleParam kind = form->second.params[i];
        if (kind == ConsoleParam::Int) {
            auto value = ParseInt(word);
            if (!value) {
                Log::Warning("{}: \"{}\" is not an int", name, word);
                return false;
            }
            values.emplace_back(*value);
        } else if (kind == ConsoleParam::Float) {
            auto value = ParseFloat(word);
            if (!value) {
                Log::Warning("{}: \"{}\" is not a float", name, word);
                return false;
            }
            values.emplace_back(*value);
        } else {
            values.emplace_back(word);
        }
    }
    // A copy: the handler may register or replace commands, this one included.
    Handler handler = form->second.handler;
    try {
        // The arguments are a temporary that ends with this call, so a handler that needs them
        // later must copy them.
        handler(ConsoleArgs(std::move(values)));
    } catch (const std::exception& e) {
        Log::Error("The console command {} failed: {}", name, e.what());
        return false;
    } catch (...) {
        Log::Error("The console command {} failed", name);
        return false;
    }
    return true;
}

// Serves both registered forms. Without an argument each command shows the description of its form
// with the fewest arguments; with a name, each of its forms gets a line, in ascending order of
// count.
void ConsoleCommands::Help(const ConsoleArgs& args) const {
    if (args.size() == 0) {
        for (const auto& [name, forms] : commands_)
            Log::Info("{} - {}", name, forms.begin()->second.description);
        return;
    }
    const std::string& name = args.String(0);
    const auto* forms = Forms(name);
    if (!forms) {
        Log::Warning("Unknown command: {}", name);
        return;
    }
    for (const auto& [count, form] : *forms)
        Log::Info("{}", Usage(name, form));
}

// An empty or repeated line is not stored, yet it still puts the cursor back after the newest
// line.
void ConsoleHistory::Add(std::string_view line) {
    if (line.empty() || (!lines_.empty() && lines_.back() == line)) {
        cursor_ = lines_.size();
        return;
    }
    lines_.emplace_back(line);
    while (lines_.size() > kLimit)
        lines_.pop_front();
    // Set after the trimming, so the cursor cannot point past the end once old lines have been
    // dropped.
    cursor_ = lines_.size();
}

// With the lines a and b the cursor starts at 2: three calls give b, a and a again, and Next then
// gives b and the empty line.
std::optional<std::string> ConsoleHistory::Previous() {
    if (lines_.empty())
        return std::nullopt;
    if (cursor_ > 0)
        --cursor_;
    return lines_[cursor_];
}

// None means that there is no history at all; the empty string means that the walk is back after
// the newest line, where further calls stay.
std::optional<std::string> ConsoleHistory::Next() {
    if (lines_.empty())
        return std::nullopt;
    if (cursor_ < lines_.size())
        ++cursor_;
    if (cursor_ == lines_.size())
        return std::string();
    return lines_[cursor_];
}

} // namespace engine
