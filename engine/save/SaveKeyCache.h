#pragma once
// The run's keys of encrypted save files, one per password, salt and iteration count. Deriving a key
// is most of the cost of opening a file, so a file reopened or rewritten later in the run derives
// nothing, and the keys start-up needs are derived side by side on worker threads. Keys live in
// memory only: nothing here logs or writes them, and forgetting them wipes their bytes.

#include "engine/save/SaveCipher.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace engine::save {

struct SaveKeyRequest {
    std::string password;
    std::array<uint8_t, 16> salt{};
    uint32_t iterations = 0;
};

class SaveKeyCache {
public:
    // The known key, or one derived now; a caller asking while another thread derives the same key
    // waits for that derivation. Throws std::runtime_error when OpenSSL fails (nothing is then kept).
    static SaveKey Get(const std::string& password, const std::array<uint8_t, 16>& salt, uint32_t iterations);
    // A fresh random salt at the written iteration count, its key derived and kept: the one
    // PrepareNewKey started for the password when there is one (waiting for it while it derives).
    static SaveKey NewKey(const std::string& password);
    // Starts deriving, on a worker, the key of a fresh salt for the password, for its next NewKey:
    // a file about to be written for the first time (a new game in an empty slot) then waits for
    // nothing on the caller's thread. Does nothing while one is prepared and not yet taken.
    static void PrepareNewKey(const std::string& password);
    // Starts deriving every key not known yet, each on a thread of its own, and returns at once: a
    // later Get of one of them waits only for that one. A request that fails is left for its file's
    // open to report.
    static void DeriveAll(std::span<const SaveKeyRequest> requests);
    // Waits until no derivation runs, at most `bound`; false when one still runs.
    static bool WaitIdle(std::chrono::milliseconds bound);
    // Forgets every key (and wipes it) and every prepared salt; a reset between tests.
    static void Clear();

    // The longest the program's main thread was held in Get or NewKey by a derivation, its own or one
    // it waited for, since the last reset: what a frame loses to keys.
    static std::chrono::nanoseconds LongestMainThreadBlock();
    static void ResetLongestMainThreadBlock();
};

} // namespace engine::save
