/*
 * Keeps one process-wide table of named checks and runs them against a single shared report, which
 * renders its findings as text lines.
 */
#include "engine/core/ContentCheck.h"

#include <fmt/format.h>

#include <exception>
#include <map>

namespace engine {

namespace {

// Built on the first call, so a check can register from a static initializer in another file,
// whatever order those run in.
std::map<std::string, ContentCheck::Check>& Checks() {
    static std::map<std::string, ContentCheck::Check> checks;
    return checks;
}

} // namespace

void ContentReport::AddProblem(std::string file, std::string item, std::string reason) {
    problems_.push_back({std::move(file), std::move(item), std::move(reason)});
}

void ContentReport::AddNote(std::string text) {
    notes_.push_back(std::move(text));
}

std::vector<std::string> ContentReport::Lines() const {
    std::vector<std::string> lines;
    for (const Problem& problem : problems_)
        lines.push_back(fmt::format("{}: {}: {}", problem.file, problem.item, problem.reason));
    for (const std::string& note : notes_)
        lines.push_back(note);
    return lines;
}

void ContentCheck::Register(std::string name, Check check) {
    Checks()[std::move(name)] = std::move(check);
}

std::vector<std::string> ContentCheck::Names() {
    std::vector<std::string> names;
    for (const auto& [name, check] : Checks())
        names.push_back(name);
    return names;
}

ContentReport ContentCheck::RunAll() {
    ContentReport report;
    for (const auto& [name, check] : Checks()) {
        try {
            // What a check added before it threw stays in the report, and the checks after it
            // still run. An empty function throws std::bad_function_call, so it ends up as a
            // problem too.
            check(report);
        } catch (const std::exception& error) {
            report.AddProblem("(check)", name, fmt::format("the check failed: {}", error.what()));
        }
    }
    return report;
}

} // namespace engine
