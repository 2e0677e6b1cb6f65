/*
 * Chooses who answers a request (the registered dialog, a new panel or an immediate cancel) and
 * replays the queued answers of the scripted dialog.
 */
#include "engine/services/FileDialog.h"

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/FileDialogPanel.h"

namespace engine::services {

Task<FileDialogResult> FileDialogs::Show(FileDialogRequest request) {
    // This shared copy keeps the dialog alive across the await, even if Register or Shutdown drops
    // the registered one meanwhile.
    std::shared_ptr<IFileDialog> dialog = dialog_;
    if (!dialog && !Application::isHeadless())
        dialog = std::make_shared<FileDialogPanel>();
    if (!dialog) {
        Log::Warning("No file dialog in this run: \"{}\" is cancelled", request.title);
        co_return FileDialogResult{};
    }
    FileDialogResult result = co_await dialog->Show(std::move(request));
    co_return result;
}

Task<FileDialogResult> ScriptedFileDialog::Show(FileDialogRequest request) {
    requests_.push_back(std::move(request));
    if (answers_.empty())
        co_return FileDialogResult{};
    // Taken off the queue before the wait, so that a second Show during the delay gets the next
    // answer.
    Answer answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    if (answer.frames > 0)
        co_await DelayFrame(answer.frames);
    co_return answer.result;
}

} // namespace engine::services
