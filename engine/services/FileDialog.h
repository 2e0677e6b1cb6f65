#pragma once
// Save and load dialogs of the file browser, awaited on the main loop: a request with title, button
// text and what may be chosen, answered by the chosen paths or by cancel. The program's panel and the
// scripted double of tests both serve this interface.

#include "engine/async/Task.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::services {

enum class FileDialogKind { Save, Load };
enum class FileDialogPick { Files, Folders, FilesAndFolders };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Load;
    FileDialogPick pick = FileDialogPick::Files;
    bool allowMultiSelection = false;
    std::string initialPath;
    std::string initialFilename;
    std::string title;
    std::string loadButtonText;
};

struct FileDialogResult {
    bool success = false;
    // Full paths; empty after a cancel.
    std::vector<std::string> paths;
};

class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    // Ends when the dialog closes.
    virtual Task<FileDialogResult> Show(FileDialogRequest request) = 0;
};

// The run's dialog: the registered one, else the program's panel where a window shows it, else a
// cancel at once with a warning (a headless run without a scripted dialog must not hang).
class FileDialogs final : public EngineModule {
public:
    static FileDialogs& Get() { return Engine::Current().GetModule<FileDialogs>(); }

    void Register(std::shared_ptr<IFileDialog> dialog) { dialog_ = std::move(dialog); }
    std::shared_ptr<IFileDialog> dialog() const { return dialog_; }
    Task<FileDialogResult> Show(FileDialogRequest request);

    void Shutdown() override { dialog_.reset(); }

private:
    std::shared_ptr<IFileDialog> dialog_;
};

// The tests' dialog: records every request and answers from a queue after a number of frames;
// without a queued answer it cancels.
class ScriptedFileDialog final : public IFileDialog {
public:
    struct Answer {
        FileDialogResult result;
        int frames = 1;
    };

    void Enqueue(FileDialogResult result, int frames = 1) { answers_.push_back({std::move(result), frames}); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

    Task<FileDialogResult> Show(FileDialogRequest request) override;

private:
    std::vector<Answer> answers_;
    std::vector<FileDialogRequest> requests_;
};

} // namespace engine::services
