#pragma once
// The checks of the shipped content (`zuri --check-content`): each subsystem registers the checks
// of its own files once; a run reports one line per problem ("FILE: ITEM: REASON") and lists what is
// only noted (placeholders), checks in name order.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentReport {
public:
    struct Problem {
        std::string file;
        std::string item;
        std::string reason;
    };

    void AddProblem(std::string file, std::string item, std::string reason);
    // A fact worth listing that is no problem.
    void AddNote(std::string text);

    const std::vector<Problem>& problems() const { return problems_; }
    const std::vector<std::string>& notes() const { return notes_; }
    // The problem lines, then the notes.
    std::vector<std::string> Lines() const;

private:
    std::vector<Problem> problems_;
    std::vector<std::string> notes_;
};

class ContentCheck {
public:
    ContentCheck() = delete;

    using Check = std::function<void(ContentReport&)>;
    // A name registered again replaces the earlier check.
    static void Register(std::string name, Check check);
    static std::vector<std::string> Names();
    // Every check; a check that throws is one problem naming it.
    static ContentReport RunAll();
};

} // namespace engine
