#pragma once
// The game's open save files as the level model reaches them: the save-file layer registers itself
// at start, so that a path read and written here and by the layer has one object in memory and the
// layer's write at quit cannot put back older content.

#include "engine/save/SaveFile.h"

#include <functional>
#include <memory>
#include <string>

class ISaveFileProvider {
public:
    virtual ~ISaveFileProvider() = default;

    // The path's open raw file; none when the layer can give none any more (after quit). Throws
    // SaveReadError when the file cannot be read.
    virtual std::shared_ptr<engine::save::SaveFile> GetFile(const std::string& path) = 0;
    // Writes the file; false, with the failure logged, when the write did not land.
    virtual bool Write(engine::save::SaveFile& file) = 0;
    // Forgets the path's object, so that the next GetFile reads the disk again.
    virtual void Forget(const std::string& path) = 0;

    // None registered: the model opens files of its own.
    static void Register(std::shared_ptr<ISaveFileProvider> provider);
    static ISaveFileProvider* Registered();

    // Writers whose last values belong in the layer's write at quit (the editor's preferences): the
    // layer runs them, in registration order, just before it writes its files for the last time.
    static int AddLastWriter(std::function<void()> writer);
    static void RemoveLastWriter(int id);
    static void RunLastWriters();
    // True while RunLastWriters runs: a writer then only stores, since the layer's write follows.
    static bool RunningLastWriters();
};
