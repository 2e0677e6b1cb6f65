#pragma once
// Reads a save file's JSON text into a document: the same strict grammar and the same values as
// nlohmann's parser (non-negative integers unsigned, integers out of range as doubles, a leading
// byte order mark skipped, a repeated key replacing the earlier value in place), at a fraction of
// its cost, and refusing nesting too deep before anything deeper is built.

#include "engine/save/SaveValue.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    // A cap on the items of the array found by member names from the top object, so that an absurd
    // file is refused at the cap rather than after it has been built whole.
    struct ItemLimit {
        std::vector<std::string> path;
        std::size_t maxItems = 0;
    };
    // The capped array holds more items: how many, counted by a scan of the rest that builds nothing.
    class TooManyItems : public std::runtime_error {
    public:
        explicit TooManyItems(std::size_t count);
        std::size_t count() const { return count_; }

    private:
        std::size_t count_;
    };

    // Throws SyntaxError, NestingError or, with a limit, TooManyItems.
    static Json Read(std::string_view text, int maxNesting, const ItemLimit* limit = nullptr);
    // Whether Read would take the text, building nothing: throws SyntaxError or NestingError as it would.
    static void Check(std::string_view text, int maxNesting);
};

} // namespace engine::save
