#pragma once
// The system clipboard's text. Every text set is also recorded, so that headless runs and tests can
// read back what the program put there.

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace engine::services {

class Clipboard final : public EngineModule {
public:
    static Clipboard& Get() { return Engine::Current().GetModule<Clipboard>(); }

    // Reaches the desktop's clipboard only where a window runs; headless it is only recorded.
    void SetText(const std::string& text);
    // The last text set in this run.
    const std::string& text() const { return text_; }
    const std::vector<std::string>& history() const { return history_; }

private:
    std::string text_;
    std::vector<std::string> history_;
};

} // namespace engine::services
