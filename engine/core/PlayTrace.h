#pragma once
// The play trace: one deterministic line per happening of a run ("FRAME KIND TEXT"), written to the
// file of `--trace` or kept in memory for in-process fixtures. Engine facilities write their lines
// as things happen; watches add end-of-frame lines whenever their text changed (positions, modes,
// unit states); `Close` writes "FRAME end" last. No wall-clock value, address or id may appear: the
// data folder's absolute path is written as "<data>", so that runs in fresh folders compare equal.
// Safe to call from any thread; writing never logs.

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class PlayTrace {
public:
    PlayTrace() = delete;

    // Creates (or empties) the file at once; false with the system's reason, and nothing open.
    static bool OpenFile(const std::filesystem::path& file, std::string& reason);
    // Keeps the lines in memory (see `Lines`).
    static void OpenMemory();
    static bool IsOpen();
    // Runs the watches once more, writes "FRAME end" and closes; nothing when not open.
    static void Close();
    // The lines written since `OpenMemory`, also after `Close`.
    static std::vector<std::string> Lines();

    // Where absolute paths of the data folder are cut from texts.
    static void SetDataFolder(std::filesystem::path folder);
    // The path below the data folder with '/' separators; other paths unchanged.
    static std::string DataRelative(const std::filesystem::path& path);

    // "FRAME KIND" or "FRAME KIND TEXT", at the current frame.
    static void Write(std::string_view kind, std::string_view text = {});

    // A value checked at the end of every frame (and at close): "FRAME KIND VALUE" is written when
    // its text differs from the last one written; none writes nothing and keeps the last text.
    using WatchValue = std::function<std::optional<std::string>()>;
    static int AddWatch(std::string kind, WatchValue value);
    // A watch that goes with its owner: once the owner is destroyed the watch is dropped, so that
    // scenes loaded again and again do not leave a watch each behind.
    static int AddWatch(std::string kind, Ref<Object> owner, WatchValue value);
    static void RemoveWatch(int id);
    // "pos NAME X Y" for the object's position while it exists.
    static int TrackPosition(std::string name, Ref<GameObject> object);
    // The watches kept, for tests.
    static size_t WatchCount();
    // The engine calls this at the very end of each frame.
    static void EndFrame();

    // The argument forms of trace lines.
    static std::string Quote(std::string_view text);
    // Four decimals; a value that would read "-0.0000" reads "0.0000"; non-finite as "nan", "inf", "-inf".
    static std::string Number(double value);
    static std::string Vector(Vector2 value);
    static std::string Vector(Vector3 value);
    static std::string Bool(bool value) { return value ? "true" : "false"; }
    // The object's quoted name, or none.
    static std::string ObjectName(const Object* object);
};

} // namespace engine
