#pragma once
// The console's commands: a registry of named forms told apart by their argument count, the line
// parser, and the history of lines run. A line's usage faults (an unknown name, a wrong count, an
// argument of the wrong kind, an unbalanced quote) are the console's own answers, logged as
// warnings; a handler that throws is logged as one error naming its command.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ConsoleParam { Int, Float, String };

std::string_view ToString(ConsoleParam kind);

class ConsoleArgs {
public:
    using Value = std::variant<int32_t, float, std::string>;
    explicit ConsoleArgs(std::vector<Value> values) : values_(std::move(values)) {}

    size_t size() const { return values_.size(); }
    // The value at `index` as its form's kind declares it; throws std::bad_variant_access otherwise.
    int32_t Int(size_t index) const { return std::get<int32_t>(values_.at(index)); }
    float Float(size_t index) const { return std::get<float>(values_.at(index)); }
    const std::string& String(size_t index) const { return std::get<std::string>(values_.at(index)); }

private:
    std::vector<Value> values_;
};

class ConsoleCommands {
public:
    using Handler = std::function<void(const ConsoleArgs&)>;

    struct Form {
        std::string description;
        std::vector<ConsoleParam> params;
        Handler handler;
    };

    ConsoleCommands();

    // Names are lower-case letters, digits and underscores; false with an error for any other name.
    // A form with the same name and argument count replaces the earlier one, with a warning.
    bool Register(const std::string& name, std::string description, std::vector<ConsoleParam> params,
                  Handler handler);
    bool Has(std::string_view name) const;
    // The forms of a name by argument count; null when there is none.
    const std::map<size_t, Form>* Forms(std::string_view name) const;

    // Runs one line: true when a handler ran and returned.
    bool Run(std::string_view line);

    // Splits a line into words: blanks separate them, double quotes group them, and inside quotes
    // \" and \\ stand for themselves. None with `error` set for an unbalanced quote.
    static std::optional<std::vector<std::string>> Split(std::string_view line, std::string& error);
    // The whole word as a 32-bit integer, or a finite float in the C locale's notation.
    static std::optional<int32_t> ParseInt(std::string_view word);
    static std::optional<float> ParseFloat(std::string_view word);
    static bool IsValidName(std::string_view name);

private:
    void Help(const ConsoleArgs& args) const;

    std::map<std::string, std::map<size_t, Form>, std::less<>> commands_;
};

// The lines run, oldest first, without a repeat of the one before; Up and Down walk it.
class ConsoleHistory {
public:
    static constexpr size_t kLimit = 64;

    void Add(std::string_view line);
    const std::deque<std::string>& lines() const { return lines_; }
    // One step back (the oldest line stays); none when the history is empty.
    std::optional<std::string> Previous();
    // One step forward; past the newest line the answer is the empty line.
    std::optional<std::string> Next();

private:
    std::deque<std::string> lines_;
    // Where Up and Down stand: lines_.size() is "after the newest".
    size_t cursor_ = 0;
};

} // namespace engine
