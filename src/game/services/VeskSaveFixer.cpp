/*
 * Converts the older encrypted saves one pair at a time, with the try block inside the loop so
 * that an exception in one pair does not keep the next from its turn.
 */
#include "game/services/VeskSaveFixer.h"

#include "engine/core/Log.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveFile.h"
#include "game/services/VeskSave.h"

#include <exception>
#include <string>

void VeskSaveFixer::Run() {
    for (const Pair& pair : kPairs) {
        const std::string older = pair.older;
        const std::string twin = pair.twin;
        try {
            if (engine::save::FileExists(twin) || !engine::save::FileExists(older))
                continue;
            if (VeskSave::IsCached(twin)) {
                engine::Log::Warning(
                    "Not decrypting {} to {}: {} is already open; it is tried again next run", older, twin,
                    twin);
                continue;
            }
            engine::save::SaveFile file(VeskSave::NewEncryptedSettings(older));
            // The object now holds the older file's content; changing its settings makes Sync
            // write that content raw to the twin's path.
            file.SetSettings(VeskSave::NewRawSettings(twin));
            file.Sync();
            engine::Log::Info("Decrypted {} to {}", older, twin);
            // Reached only when Sync did not throw, so a failed write keeps the older file as the
            // source.
            engine::save::DeleteFile(older);
        } catch (const std::exception& error) {
            engine::Log::Error("Error decrypting {} to {}: {}", older, twin, error.what());
        }
    }
}
