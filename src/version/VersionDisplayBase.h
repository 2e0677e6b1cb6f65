#pragma once
// A label that shows the build's version through a format with placeholders, set once at start.

#include "engine/core/Component.h"

#include <string>

class VersionDisplayBase : public engine::Behaviour {
public:
    std::string VersionFormatString = "game v{v}\n{gitHash}";

    // {v}, {v_}, {gitHash}, {time}, then each {v:Name} by the extra version of that name; a
    // placeholder without its closing brace is left as written.
    static std::string GetFormattedString(const std::string& format);

    void Start() override;

protected:
    virtual void SetLabel(const std::string& text) = 0;
};
