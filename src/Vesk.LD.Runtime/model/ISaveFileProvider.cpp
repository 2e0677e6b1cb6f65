/*
 * Holds the one registered save-file provider and the list of writers to run at quit. Both sit in
 * function-local statics, so they are constructed on first use, even when another static
 * initialiser is the one that asks. A static reset empties both.
 */
#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"

#include "engine/core/StaticReset.h"

#include <vector>

namespace {

std::shared_ptr<ISaveFileProvider>& Slot() {
    static std::shared_ptr<ISaveFileProvider> provider;
    return provider;
}

struct LastWriter {
    int id;
    std::function<void()> write;
};

std::vector<LastWriter>& LastWriters() {
    static std::vector<LastWriter> writers;
    return writers;
}

// The reset does not restart the ids, so an id from before it cannot remove a writer added later.
int gNextWriter = 1;
bool gRunningLastWriters = false;

const bool kReset = engine::StaticReset::Register([] {
    Slot().reset();
    LastWriters().clear();
});

} // namespace

void ISaveFileProvider::Register(std::shared_ptr<ISaveFileProvider> provider) {
    (void)kReset;
    Slot() = std::move(provider);
}

ISaveFileProvider* ISaveFileProvider::Registered() {
    return Slot().get();
}

int ISaveFileProvider::AddLastWriter(std::function<void()> writer) {
    (void)kReset;
    const int id = gNextWriter++;
    LastWriters().push_back({id, std::move(writer)});
    return id;
}

void ISaveFileProvider::RemoveLastWriter(int id) {
    std::erase_if(LastWriters(), [id](const LastWriter& writer) { return writer.id == id; });
}

// A writer that an earlier one removes still runs in this pass, and one added meanwhile waits for
// the next.
void ISaveFileProvider::RunLastWriters() {
    // A copy: a writer may remove itself.
    const std::vector<LastWriter> writers = LastWriters();
    // The destructor lowers the flag, so it also falls when a writer throws.
    struct Running {
        Running() { gRunningLastWriters = true; }
        ~Running() { gRunningLastWriters = false; }
    } running;
    for (const LastWriter& writer : writers)
        writer.write();
}

bool ISaveFileProvider::RunningLastWriters() {
    return gRunningLastWriters;
}
