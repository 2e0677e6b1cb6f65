/*
 * Turns what happens in a run into text lines that start with the frame number, sent to a file or
 * kept in a list. Write is the one way in for a line: it builds the text, cuts out the data folder
 * and stores the result under the mutex of a single shared state. EndFrame runs the registered
 * watches and passes changed texts on to Write, and Close does this once more before the closing
 * line. Since Write takes the mutex itself, neither EndFrame nor Close may hold it while calling
 * Write.
 */
#include "engine/core/PlayTrace.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct Watch {
    int id = 0;
    std::string kind;
    PlayTrace::WatchValue value;
    // Empty until a first text is written, so a new watch's first text counts as a change.
    std::optional<std::string> last;
    // Tells a watch that never had an owner from one whose owner is gone; the reference reads null
    // in both cases, but only the second may be dropped.
    bool owned = false;
    Ref<Object> owner;
};

void DropOrphans(std::vector<Watch>& watches) {
    std::erase_if(watches, [](const Watch& watch) { return watch.owned && !watch.owner.Get(); });
}

struct TraceState {
    std::mutex mutex;
    // Changed only under the mutex but read without it by IsOpen, hence atomic.
    std::atomic<bool> open{false};
    std::FILE* file = nullptr;
    bool memory = false;
    std::vector<std::string> lines;
    std::string dataFolder;
    // Watches are added, removed and run on the main thread only.
    std::vector<Watch> watches;
    int nextWatch = 1;
};

// Built on first use, so code running during static initialisation can reach it whatever the order
// of the source files.
TraceState& State() {
    static TraceState state;
    return state;
}

void CloseFile(TraceState& state) {
    if (state.file)
        std::fclose(state.file);
    state.file = nullptr;
}

// A reset closes the trace without an "end" line. nextWatch keeps counting, so an id from before
// the reset cannot remove a watch added after it.
const bool registered = StaticReset::Register([] {
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    CloseFile(state);
    state.open = false;
    state.memory = false;
    state.lines.clear();
    state.dataFolder.clear();
    state.watches.clear();
});

int64_t CurrentFrame() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : 0;
}

std::string CutDataFolder(std::string text, const std::string& folder) {
    if (folder.empty())
        return text;
    // The search resumes 6 characters on, the length of "<data>", so the inserted text is never
    // searched again.
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 6))
        text.replace(at, folder.size(), "<data>");
    return text;
}

} // namespace

bool PlayTrace::OpenFile(const std::filesystem::path& file, std::string& reason) {
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    // An earlier trace is closed first, without its "end" line, and open stays false until the new
    // file exists, so a failed fopen leaves nothing open.
    CloseFile(state);
    state.open = false;
    std::FILE* handle = std::fopen(file.c_str(), "wb");
    if (!handle) {
        reason = std::strerror(errno);
        return false;
    }
    state.file = handle;
    state.memory = false;
    state.lines.clear();
    state.open = true;
    return true;
}

void PlayTrace::OpenMemory() {
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    CloseFile(state);
    state.memory = true;
    state.lines.clear();
    state.open = true;
}

bool PlayTrace::IsOpen() {
    return State().open.load(std::memory_order_relaxed);
}

void PlayTrace::Close() {
    if (!IsOpen())
        return;
    // Both calls need the trace still open and lock the mutex themselves, so they come before the
    // lock below.
    EndFrame();
    Write("end");
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    state.open = false;
    CloseFile(state);
}

std::vector<std::string> PlayTrace::Lines() {
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.lines;
}

void PlayTrace::SetDataFolder(std::filesystem::path folder) {
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    std::string text = folder.lexically_normal().string();
    // lexically_normal keeps a trailing slash: "/tmp/run/" becomes "/tmp/run", so a cut path reads
    // "<data>/a". The size check keeps a lone "/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    state.dataFolder = text;
}

std::string PlayTrace::DataRelative(const std::filesystem::path& path) {
    std::string folder;
    {
        TraceState& state = State();
        std::lock_guard lock(state.mutex);
        folder = state.dataFolder;
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (!folder.empty()) {
        const std::filesystem::path relative = normal.lexically_relative(folder);
        // With the folder "/tmp/run", "/tmp/run/a/b" gives "a/b", while "/tmp/x" gives "../x" and
        // so is returned whole. An empty result means that no relative path exists.
        if (!relative.empty() && *relative.begin() != "..")
            return relative.generic_string();
    }
    return normal.generic_string();
}

void PlayTrace::Write(std::string_view kind, std::string_view text) {
    if (!IsOpen())
        return;
    const int64_t frame = CurrentFrame();
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    // The first check was made without the lock, and another thread may have closed the trace
    // since; this one decides.
    if (!state.open)
        return;
    std::string line =
        text.empty() ? fmt::format("{} {}", frame, kind) : fmt::format("{} {} {}", frame, kind, text);
    line = CutDataFolder(std::move(line), state.dataFolder);
    if (state.memory) {
        state.lines.push_back(std::move(line));
        return;
    }
    if (state.file) {
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), state.file);
        // Flushed line by line, so lines already written are not lost in the stream's buffer if
        // the program dies.
        std::fflush(state.file);
    }
}

int PlayTrace::AddWatch(std::string kind, WatchValue value) {
    TraceState& state = State();
    const int id = state.nextWatch++;
    state.watches.push_back({id, std::move(kind), std::move(value), std::nullopt, false, {}});
    return id;
}

int PlayTrace::AddWatch(std::string kind, Ref<Object> owner, WatchValue value) {
    TraceState& state = State();
    // Done here too because EndFrame returns early while no trace is open, and the list would
    // otherwise grow with every load.
    DropOrphans(state.watches);
    const int id = state.nextWatch++;
    state.watches.push_back({id, std::move(kind), std::move(value), std::nullopt, true, owner});
    return id;
}

size_t PlayTrace::WatchCount() {
    return State().watches.size();
}

void PlayTrace::RemoveWatch(int id) {
    std::erase_if(State().watches, [id](const Watch& watch) { return watch.id == id; });
}

// The object is both owner and source, so the watch goes when it does. Only x and y are written,
// and a move too small to change the fourth decimal adds no line.
int PlayTrace::TrackPosition(std::string name, Ref<GameObject> object) {
    return AddWatch("pos " + std::move(name), Ref<Object>(object), [object]() -> std::optional<std::string> {
        GameObject* target = object.Get();
        if (!target)
            return std::nullopt;
        const Vector3 at = target->transform()->position();
        return Number(at.x) + " " + Number(at.y);
    });
}

void PlayTrace::EndFrame() {
    if (!IsOpen())
        return;
    TraceState& state = State();
    DropOrphans(state.watches);
    // A watch may add or remove watches: walk by id over a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(state.watches.size());
    for (const Watch& watch : state.watches)
        ids.push_back(watch.id);
    for (int id : ids) {
        auto it = std::find_if(state.watches.begin(), state.watches.end(),
                               [id](const Watch& watch) { return watch.id == id; });
        if (it == state.watches.end())
            continue;
        // Called through a copy, since a watch that removes itself would otherwise destroy the
        // function while it runs.
        WatchValue value = it->value;
        std::optional<std::string> text;
        // A watch that throws counts as having no value this frame and stays registered.
        try {
            text = value();
        } catch (...) {
            text = std::nullopt;
        }
        // The call may have grown or shrunk the list, which invalidates the iterator, so the watch
        // is looked up again.
        it = std::find_if(state.watches.begin(), state.watches.end(),
                          [id](const Watch& watch) { return watch.id == id; });
        if (!text || it == state.watches.end() || it->last == text)
            continue;
        it->last = text;
        Write(it->kind, *text);
    }
}

std::string PlayTrace::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative; they pass through
        // unchanged and UTF-8 text stays readable.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Three octal digits at all times, so a digit that follows cannot be read as part of
            // the escape: byte 0x1b becomes \033.
            if (byte < 0x20 || byte == 0x7f)
                out += fmt::format("\\{:03o}", byte);
            else
                out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string PlayTrace::Number(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text = fmt::format("{:.4f}", value);
    // Checked after rounding: -0.00004 formats as "-0.0000" and loses its sign, while -0.00006
    // stays "-0.0001".
    if (text == "-0.0000")
        text.erase(0, 1);
    return text;
}

std::string PlayTrace::Vector(Vector2 value) {
    return "(" + Number(value.x) + "," + Number(value.y) + ")";
}

std::string PlayTrace::Vector(Vector3 value) {
    return "(" + Number(value.x) + "," + Number(value.y) + "," + Number(value.z) + ")";
}

// The bare word none cannot be mixed up with an object of that name, which appears in quotes. A
// component is named after its game object.
std::string PlayTrace::ObjectName(const Object* object) {
    if (!object || object->removed())
        return "none";
    if (const auto* component = dynamic_cast<const Component*>(object))
        return Quote(component->gameObject()->name);
    return Quote(object->name);
}

} // namespace engine
