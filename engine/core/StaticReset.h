#pragma once
// Process-wide statics register a reset here so that every test starts from the same state.

#include <functional>

namespace engine {

class StaticReset {
public:
    // Returns true so that a namespace-scope `const bool` can register at start-up.
    static bool Register(std::function<void()> reset);
    static void RunAll();
};

} // namespace engine
