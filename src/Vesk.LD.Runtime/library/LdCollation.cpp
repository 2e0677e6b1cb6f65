/*
 * Compares names through one ICU collator that is opened on first use and kept until the program
 * ends. If it cannot be opened, or a single comparison fails, the byte order decides instead, so
 * callers always get an answer.
 */
#include "Vesk.LD.Runtime/library/LdCollation.h"
#include "engine/core/Log.h"

#include <unicode/ucol.h>

#include <memory>

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Opened once; comparing through one collator from several threads is safe, it is only read.
UCollator* RootCollator() {
    static const std::unique_ptr<UCollator, CollatorClose> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("", &status);
        if (U_FAILURE(status)) {
            engine::Log::Error("The name collator could not be opened: {}; names sort by their bytes",
                               u_errorName(status));
            ucol_close(opened);
            // The null is kept as well: opening is not tried again, and the error is logged once.
            opened = nullptr;
        }
        return std::unique_ptr<UCollator, CollatorClose>(opened);
    }();
    return collator.get();
}

} // namespace

int LdCollation::Compare(std::string_view a, std::string_view b) {
    if (UCollator* collator = RootCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        // Lengths are passed because a string_view need not end in a zero byte.
        const UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()),
                                                         b.data(), static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status))
            return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    // Byte order differs visibly from collation: "Z" (90) comes before "a" (97).
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}
