#pragma once
// Reads a save file's JSON text into a document: the same strict grammar and the same values as
// nlohmann's parser (non-negative integers unsigned, integers out of range as doubles, a leading
// byte order mark skipped, a repeated key replacing the earlier value in place), at a fraction of
// its cost, and refusing nesting too deep before anything deeper is built.

#include "engine/save/SaveValue.h"

#include <stdexcept>
#include <string_view>

namespace engine::save {

class JsonReader {
public:
    // Text that is not one JSON value; the message names the byte where reading stopped.
    class SyntaxError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // More than the allowed number of arrays and objects inside one another.
    class NestingError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws SyntaxError or NestingError.
    static Json Read(std::string_view text, int maxNesting);
};

} // namespace engine::save
