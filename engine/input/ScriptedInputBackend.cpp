/*
 * Replays a timeline of input events, each tied to a frame number, into the input mapping and the
 * engine as if devices had produced them. Events come from a script through Load and Parse or from
 * building methods such as Key and AddPad, and wait in events_ sorted by frame. BeforePoll applies
 * those whose frame has come and moves next_ past them, so an event runs once. Rumble and effect
 * data sent to the scripted pads is recorded with its frame.
 */
#include "engine/input/ScriptedInputBackend.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine::input {

namespace {

// Thrown by the word and line helpers and caught in Parse, which adds the source and line number,
// so the helpers need not know where they are.
struct Failure {
    std::string text;
};

[[noreturn]] void Fail(std::string text) {
    throw Failure{std::move(text)};
}

// Splits on blanks; a double-quoted word may hold blanks.
std::vector<std::string> Words(std::string_view line) {
    // A quote opens a quoted word only at the start of a word, and an empty pair of quotes gives
    // an empty word. The carriage return counts as a blank, so scripts with Windows line ends
    // parse the same.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"') {
            // \" and \\ stand for themselves, so that a typed console line can hold a quoted
            // argument; any other backslash is kept as written.
            std::string word;
            size_t at = i + 1;
            while (at < line.size() && line[at] != '"') {
                if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\'))
                    ++at;
                word += line[at++];
            }
            if (at >= line.size())
                Fail("unterminated quoted name");
            words.push_back(std::move(word));
            i = at + 1;
            continue;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number from 0 to INT32_MAX: from_chars stops at the first character it
// cannot use, so the end check refuses "12x". The upper limit lets callers cast pad and finger ids
// to int without loss.
int64_t Integer(const std::string& word, const char* what) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > int64_t(INT32_MAX))
        Fail(fmt::format("bad {} \"{}\"", what, word));
    return value;
}

float Number(const std::string& word, const char* what, float low, float high) {
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "nan" and "inf", and a NaN would slip through both range comparisons,
    // so isfinite is tested separately.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < low ||
        value > high)
        Fail(fmt::format("bad {} \"{}\"", what, word));
    return value;
}

bool UpDown(const std::string& word) {
    if (word == "down")
        return true;
    if (word == "up")
        return false;
    Fail("expected \"down\" or \"up\", found \"" + word + "\"");
}

int Scancode(const std::string& name) {
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN)
        Fail("unknown key \"" + name + "\"");
    return int(code);
}

// The type check refuses a name that exists but is of the other type, such as an axis in a "pad
// button" line.
int PadElement(const std::string& name, ElementType type) {
    auto parsed = ParseElementName(ControllerKind::Joystick, name);
    if (!parsed || parsed->type != type)
        Fail(fmt::format("unknown pad {} \"{}\"", type == ElementType::Button ? "button" : "axis", name));
    return parsed->id;
}

// The count includes the frame number and the verb, so "40 pad button 1 NAME down" is 6 words.
void Expect(const std::vector<std::string>& w, size_t count) {
    if (w.size() != count)
        Fail(fmt::format("expected {} words, found {}", count, w.size()));
}

// The list must hold at least one word, since w[0] is read before the first size check; Parse
// skips blank lines for that reason.
ScriptedInputBackend::Event ParseLine(const std::vector<std::string>& w) {
    using Verb = ScriptedInputBackend::Verb;
    ScriptedInputBackend::Event e;
    e.frame = Integer(w[0], "frame");
    if (w.size() < 2)
        Fail("missing verb");
    const std::string& verb = w[1];
    if (verb == "key") {
        if (w.size() < 4)
            Fail("expected \"key down|up NAME\"");
        e.verb = Verb::Key;
        e.down = UpDown(w[2]);
        // Key names may hold blanks and need no quotes: the words after down or up are joined
        // again with single blanks, so "Left" and "Shift" become "Left Shift".
        std::string name = w[3];
        for (size_t i = 4; i < w.size(); ++i)
            name += " " + w[i];
        e.id = Scancode(name);
    } else if (verb == "pad") {
        if (w.size() < 4)
            Fail("expected \"pad add|button|axis|remove ID ...\"");
        const std::string& what = w[2];
        e.id = int(Integer(w[3], "pad id"));
        if (what == "add") {
            e.verb = Verb::PadAdd;
            if (w.size() < 5)
                Fail("expected \"pad add ID NAME [motors N] [kind LAYOUT]\"");
            e.name = w[4];
            e.motors = 2;
            // Both options may be left out, but motors has to come before kind. For "0 pad add 1
            // Pad motors 1 kind xbox" this position goes from 5 to 7 to 9, the word count, and the
            // line is accepted.
            size_t at = 5;
            if (at < w.size() && w[at] == "motors") {
                if (at + 1 >= w.size())
                    Fail("expected \"motors N\"");
                e.motors = int(Number(w[at + 1], "motor count", 0, 2));
                at += 2;
            }
            if (at < w.size() && w[at] == "kind") {
                if (at + 1 >= w.size())
                    Fail("expected \"kind xbox|playstation|nintendo|generic\"");
                auto layout = ParsePadLayout(w[at + 1]);
                if (!layout)
                    Fail("unknown pad kind \"" + w[at + 1] + "\"");
                e.padLayout = *layout;
                at += 2;
            }
            if (at < w.size())
                Fail(at == 5 ? "expected \"motors N\"" : "unexpected \"" + w[at] + "\"");
        } else if (what == "button") {
            Expect(w, 6);
            e.verb = Verb::PadButton;
            e.element = PadElement(w[4], ElementType::Button);
            e.down = UpDown(w[5]);
        } else if (what == "axis") {
            Expect(w, 6);
            e.verb = Verb::PadAxis;
            e.element = PadElement(w[4], ElementType::Axis);
            e.value = Number(w[5], "axis value", -1, 1);
        } else if (what == "remove") {
            Expect(w, 4);
            e.verb = Verb::PadRemove;
        } else {
            Fail("unknown pad verb \"" + what + "\"");
        }
    } else if (verb == "touch") {
        if (w.size() < 4)
            Fail("expected \"touch down|up FINGER ...\"");
        e.down = UpDown(w[2]);
        e.id = int(Integer(w[3], "finger"));
        if (e.down) {
            Expect(w, 6);
            e.verb = Verb::TouchDown;
            e.x = Number(w[4], "touch x", 0, 1);
            e.y = Number(w[5], "touch y", 0, 1);
        } else {
            Expect(w, 4);
            e.verb = Verb::TouchUp;
        }
    } else if (verb == "mouse") {
        // "mouse move X Y" (SDL's normalised window position, top-left origin) or
        // "mouse down|up left|right|middle".
        if (w.size() < 3)
            Fail("expected \"mouse move X Y\" or \"mouse down|up BUTTON\"");
        if (w[2] == "move") {
            Expect(w, 5);
            e.verb = Verb::MouseMove;
            e.x = Number(w[3], "mouse x", 0, 1);
            e.y = Number(w[4], "mouse y", 0, 1);
        } else {
            Expect(w, 4);
            e.verb = Verb::MouseButton;
            e.down = UpDown(w[2]);
            if (w[3] == "left")
                e.element = 0;
            else if (w[3] == "right")
                e.element = 1;
            else if (w[3] == "middle")
                e.element = 2;
            else
                Fail("unknown mouse button \"" + w[3] + "\"");
        }
    } else if (verb == "focus") {
        Expect(w, 3);
        e.verb = Verb::Focus;
        if (w[2] == "gained")
            e.down = true;
        else if (w[2] != "lost")
            Fail("expected \"focus lost|gained\"");
    } else if (verb == "quit") {
        Expect(w, 2);
        e.verb = Verb::Quit;
    } else if (verb == "screenshot") {
        Expect(w, 3);
        e.verb = Verb::Screenshot;
        e.name = w[2];
        // A plain file name, so that a script cannot write outside its screenshot folder.
        const std::string& name = e.name;
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
            name == ".." || name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0 ||
            name.find("..") != std::string::npos)
            Fail("expected \"screenshot NAME.png\" with a plain file name, found \"" + name + "\"");
    } else if (verb == "type") {
        Expect(w, 3);
        e.verb = Verb::Type;
        e.name = w[2];
        // Checked here so that the error names the script line, instead of invalid bytes reaching
        // the input string when the event runs.
        if (!Utf8::IsValid(e.name))
            Fail("the typed text is not UTF-8");
    } else {
        Fail("unknown verb \"" + verb + "\"");
    }
    return e;
}

} // namespace

// Gives no list at all on the first error, with error set to source, line and reason; an empty
// text is valid and gives an empty list.
std::optional<std::vector<ScriptedInputBackend::Event>>
ScriptedInputBackend::Parse(std::string_view text, const std::string& source, std::string& error) {
    std::vector<Event> events;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        if (line.size() > kMaxLineBytes) {
            error = fmt::format("{}:{}: the line is too long (more than {} bytes)", source, lineNumber,
                                kMaxLineBytes);
            return std::nullopt;
        }
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        try {
            auto words = Words(line);
            if (!words.empty()) {
                Event e = ParseLine(words);
                e.line = lineNumber;
                // BeforePoll stops at the first event of a later frame and Insert searches by
                // bisection, so both need the list sorted. Equal frames are allowed and run in
                // script order.
                if (!events.empty() && e.frame < events.back().frame)
                    Fail(fmt::format("frame {} comes before frame {}", e.frame, events.back().frame));
                events.push_back(std::move(e));
            }
        } catch (const Failure& failure) {
            error = fmt::format("{}:{}: {}", source, lineNumber, failure.text);
            return std::nullopt;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return events;
}

std::optional<std::vector<ScriptedInputBackend::Event>>
ScriptedInputBackend::Load(const std::filesystem::path& path, std::string& error) {
    // Only the bound plus one more longest line is read: the scan below refuses a runaway file at the
    // line that crosses the bound before the rest is held.
    std::string read;
    try {
        const int fd = save::OpenRegularFile(path, path.string());
        if (fd < 0) {
            error = path.string() + ":0: the file cannot be read: no such file";
            return std::nullopt;
        }
        // The extra 2 bytes are the line break after a script of exactly the allowed size and the
        // one byte that makes the following line too long, so the scan can still tell which limit
        // was passed.
        read.resize(kMaxScriptBytes + kMaxLineBytes + 2);
        size_t done = 0;
        while (done < read.size()) {
            // One call may return fewer bytes than asked for, so the loop goes on until the buffer
            // is full or 0 marks the end. EINTR only means that a signal interrupted the call.
            const ssize_t got = ::read(fd, read.data() + done, read.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        ::close(fd);
        read.resize(done);
    } catch (const save::SaveReadError& e) {
        error = fmt::format("{}:0: the file cannot be read: {}", path.string(), e.detail());
        return std::nullopt;
    }
    std::string text;
    std::string_view rest = read;
    // The text is rebuilt unchanged, line breaks included, so the line numbers in Parse's messages
    // match the file. Each line's own length is tested before it is appended.
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.size() > kMaxLineBytes) {
            error = fmt::format("{}:{}: the line is too long (more than {} bytes)", path.string(), lineNumber,
                                kMaxLineBytes);
            return std::nullopt;
        }
        text.append(line);
        if (text.size() > kMaxScriptBytes) {
            error = fmt::format("{}:{}: the script is too long (more than {} MiB)", path.string(), lineNumber,
                                kMaxScriptBytes >> 20);
            return std::nullopt;
        }
        if (end == std::string_view::npos)
            break;
        text += '\n';
        rest.remove_prefix(end + 1);
    }
    return Parse(text, path.string(), error);
}

ScriptedInputBackend::ScriptedInputBackend() : mapping_(&InputMapping::Get()) {
    mapping_->AddBackend(this);
}

// Delegates first, so the backend is already registered when the events are moved in. They must be
// sorted by frame, as Parse returns them.
ScriptedInputBackend::ScriptedInputBackend(std::vector<Event> events) : ScriptedInputBackend() {
    events_ = std::move(events);
}

ScriptedInputBackend::~ScriptedInputBackend() {
    // The mapping may be gone or replaced by now, so mapping_ is used only if it is still the
    // current one.
    if (InputMapping* mapping = InputMapping::TryGet(); mapping == mapping_) {
        mapping_->RemoveBackend(this);
        // The pads outlive the script: their rumble goes nowhere from now on.
        for (int id : pads_)
            if (Controller* pad = mapping_->GetJoystick(id)) {
                // Both sinks capture this object, so leaving them set would let a later rumble
                // write into a destroyed backend.
                pad->SetRumbleSink(nullptr);
                pad->SetEffectSink(nullptr);
            }
    }
}

// Searches only the part not yet applied. An event for a past frame lands before the later ones
// still waiting and runs at the next BeforePoll, and one for a frame already listed goes after its
// equals, so calls for the same frame keep their order.
void ScriptedInputBackend::Insert(Event event) {
    auto at = std::upper_bound(events_.begin() + std::ptrdiff_t(next_), events_.end(), event.frame,
                               [](int64_t frame, const Event& e) { return frame < e.frame; });
    events_.insert(at, std::move(event));
}

// Unlike a script line, an unknown key name is not refused here: SDL returns SDL_SCANCODE_UNKNOWN
// and the event is queued with it.
void ScriptedInputBackend::Key(int64_t frame, std::string_view scancodeName, bool down) {
    Event e;
    e.frame = frame;
    e.verb = Verb::Key;
    e.id = int(SDL_GetScancodeFromName(std::string(scancodeName).c_str()));
    e.down = down;
    Insert(e);
}

void ScriptedInputBackend::AddPad(int64_t frame, int id, std::string name, int motors, PadLayout layout) {
    Event e;
    e.padLayout = layout;
    e.frame = frame;
    e.verb = Verb::PadAdd;
    e.id = id;
    e.name = std::move(name);
    e.motors = motors;
    Insert(std::move(e));
}

void ScriptedInputBackend::PadButton(int64_t frame, int id, std::string_view button, bool down) {
    Event e;
    e.frame = frame;
    e.verb = Verb::PadButton;
    e.id = id;
    auto parsed = ParseElementName(ControllerKind::Joystick, button);
    e.element = parsed ? parsed->id : -1;
    e.down = down;
    Insert(e);
}

void ScriptedInputBackend::PadAxis(int64_t frame, int id, std::string_view axis, float value) {
    Event e;
    e.frame = frame;
    e.verb = Verb::PadAxis;
    e.id = id;
    auto parsed = ParseElementName(ControllerKind::Joystick, axis);
    e.element = parsed ? parsed->id : -1;
    e.value = value;
    Insert(e);
}

void ScriptedInputBackend::RemovePad(int64_t frame, int id) {
    Event e;
    e.frame = frame;
    e.verb = Verb::PadRemove;
    e.id = id;
    Insert(e);
}

void ScriptedInputBackend::TouchDown(int64_t frame, int finger, float x, float y) {
    Event e;
    e.frame = frame;
    e.verb = Verb::TouchDown;
    e.id = finger;
    e.x = x;
    e.y = y;
    e.down = true;
    Insert(e);
}

void ScriptedInputBackend::TouchUp(int64_t frame, int finger) {
    Event e;
    e.frame = frame;
    e.verb = Verb::TouchUp;
    e.id = finger;
    Insert(e);
}

void ScriptedInputBackend::Focus(int64_t frame, bool gained) {
    Event e;
    e.frame = frame;
    e.verb = Verb::Focus;
    e.down = gained;
    Insert(e);
}

void ScriptedInputBackend::Quit(int64_t frame) {
    Event e;
    e.frame = frame;
    e.verb = Verb::Quit;
    Insert(e);
}

void ScriptedInputBackend::BeforePoll() {
    int64_t frame = Time::frameCount();
    // The <= also catches events of frames on which this was not called, and those inserted late.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        // A copy, with next_ already advanced, so that code reached from Apply can insert events
        // and reallocate events_ while this one is still in use.
        Event e = events_[next_++];
        Apply(e);
    }
}

void ScriptedInputBackend::Apply(const Event& e) {
    switch (e.verb) {
    case Verb::Key:
        mapping_->SetKey(e.id, e.down);
        // Backspace and the two enter keys also feed the input string, on the press only; other
        // text needs a Type event.
        if (e.down && e.id == SDL_SCANCODE_BACKSPACE)
            Input::AddInputString("\b");
        else if (e.down && (e.id == SDL_SCANCODE_RETURN || e.id == SDL_SCANCODE_KP_ENTER))
            Input::AddInputString("\n");
        break;
    case Verb::PadAdd: {
        JoystickInfo info;
        info.id = e.id;
        info.name = e.name;
        info.supportsVibration = e.motors > 0;
        info.motors = e.motors;
        info.padLayout = e.padLayout;
        Controller& pad = mapping_->AddJoystick(info);
        int id = e.id;
        // Kept for the destructor. Removing a pad leaves its id here, which is why the destructor
        // looks each one up again and skips those that are gone.
        pads_.push_back(id);
        pad.SetRumbleSink([this, id](uint16_t low, uint16_t high, uint32_t ms) {
            rumbles_.push_back({Time::frameCount(), id, low, high, ms});
        });
        pad.SetDualSense(e.name == "DualSense");
        pad.SetEffectSink([this, id](const uint8_t* data, int size) {
            effects_.push_back({Time::frameCount(), id, std::vector<uint8_t>(data, data + size)});
        });
        break;
    }
    case Verb::PadButton:
        // An event for a pad that is not connected is dropped.
        if (Controller* pad = mapping_->GetJoystick(e.id))
            pad->SetButton(e.element, e.down);
        break;
    case Verb::PadAxis:
        if (Controller* pad = mapping_->GetJoystick(e.id))
            pad->SetAxis(e.element, e.value);
        break;
    case Verb::PadRemove:
        mapping_->RemoveJoystick(e.id);
        break;
    case Verb::TouchDown:
    case Verb::TouchUp: {
        // Erasing first keeps one entry per finger: a second down moves it instead of adding a
        // twin. The complete list is handed over after each change, a removal included.
        std::erase_if(touches_, [&](const RawTouch& t) { return t.fingerId == e.id; });
        if (e.verb == Verb::TouchDown) {
            // The y axis is flipped to a bottom-left origin: in a window of 800 by 600, x 0.5 and
            // y 0.25 become 400 and 450.
            const EngineConfig& config = Engine::Current().config();
            // Script positions are SDL's normalised finger positions (top-left origin).
            touches_.push_back(
                {e.id, {e.x * float(config.windowWidth), (1 - e.y) * float(config.windowHeight)}});
        }
        Input::SetTouches(touches_);
        break;
    }
    case Verb::Focus:
        // The keys are released before the focus change is sent, so code reacting to the loss does
        // not run ahead of the release.
        if (!e.down)
            mapping_->ReleaseKeys();
        Application::SendFocus(e.down);
        break;
    case Verb::Quit:
        Application::Quit();
        break;
    case Verb::MouseMove: {
        const EngineConfig& config = Engine::Current().config();
        // Same flip as for touches: a script y of 0 is the top of the window and becomes the full
        // window height.
        Input::SetMousePosition({e.x * float(config.windowWidth), (1 - e.y) * float(config.windowHeight)});
        break;
    }
    case Verb::MouseButton:
        Input::SetMouseButton(e.element, e.down);
        break;
    case Verb::Screenshot:
        break;
    case Verb::Type:
        Input::AddInputString(e.name);
        break;
    }
}

} // namespace engine::input
