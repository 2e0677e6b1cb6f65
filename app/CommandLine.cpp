/*
 * Turns the program's arguments into a CommandLine value or a single error text, and holds the
 * help text. Parse walks the arguments from left to right; for a flag that takes a value it pulls
 * in the next argument, checks it, with the small parsers where it is a number or a size, and
 * stores it. The first fault ends the walk with nullopt, so a half-filled result is never handed
 * out. A flag given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The whole text has to be one number: from_chars must succeed and stop exactly at the end. "12x",
// an empty text and a value beyond int64_t fail, while "-5" passes, so the range is the caller's
// to check. After "12x" fails, out already holds 12, so read it only when the result is true.
bool ParseInteger(const std::string& text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // Neither sign is accepted, so "-1" and "+1" are both refused before the conversion starts.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The comment on ParseSize and the error text for --window spell this number out, so they have to
// change with it.
constexpr int64_t kMaxWindowSide = 16384;

bool ParseUnsignedPart(const std::string& text, int64_t& out) {
    uint64_t value = 0;
    // The limit is tested while the value is still unsigned. A side of 18446744073709551615 is
    // refused here, where the cast below would otherwise turn it into -1. Zero passes and is left
    // to ParseSize.
    if (!ParseUnsigned(text, value) || value > uint64_t(kMaxWindowSide))
        return false;
    out = int64_t(value);
    return true;
}

// Reads plain and exponent forms, such as "0.02" and "2e-2", if nothing follows the number; "1/60"
// fails because reading stops at the slash. from_chars also accepts "inf" and "nan", so the caller
// must test for a finite value.
bool ParseReal(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides from 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The split falls at the first "x": "1280x720" gives "1280" and "720". In "1x2x3" the height
    // becomes "2x3", which fails the full-match test, and in "x720" the empty width fails.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    int64_t w = 0;
    int64_t h = 0;
    if (!ParseUnsignedPart(text.substr(0, x), w) || !ParseUnsignedPart(text.substr(x + 1), h))
        return false;
    // Zero is caught here, so "0x720" fails.
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide)
        return false;
    // Both sides have passed by now, so a refused size leaves the caller's width and height as
    // they were.
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

// Ranges and defaults are typed into this text by hand. When a bound in Parse or a default in
// CommandLine changes, the matching words here must change too.
std::string CommandLine::HelpText() {
    return "Usage: zuri [options]\n"
           "\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window (fixed clock; draws only the frames pictured)\n"
           "  --input-script FILE    play the device events of FILE, one per line by frame count\n"
           "  --mute                 play no sound (the audio device is not opened)\n"
           "  --frames N             quit after N frames (1..2147483647)\n"
           "  --fixed-dt S           step the clock by S seconds per frame (0 < S <= 1/3)\n"
           "  --data-dir DIR         keep saves and levels in DIR (also ZURI_DATA_DIR)\n"
           "  --scene NAME           start in the scene NAME\n"
           "  --level PATH           start in the level file PATH (not with --scene)\n"
           "  --edit NAME            open the level NAME (or FOLDER/NAME below Levels) in the level\n"
           "                         editor (not with --scene or --level)\n"
           "  --trace FILE           write one line per happening of the run to FILE\n"
           "  --check-content        check the shipped content, print one line per problem and exit\n"
           "  --seed N               seed the random generator (0..18446744073709551615)\n"
           "  --screenshot FILE      write the last frame as PNG to FILE at the end of the run\n"
           "  --screenshot-dir DIR   write the input script's screenshots into DIR (default: the script's\n"
           "                         folder)\n"
           "  --window WxH           window (or headless surface) size in pixels (default 1280x720)\n"
           "  --fullscreen           fill the desktop with the window\n"
           "  --log-level LEVEL      debug, info, warning or error (default info)\n"
           "  --platform KIND        desktop or phone (default desktop)\n"
           "  --gs-signin RESULT     the local game service's sign-in answer: success, canceled or error\n"
           "                         (default success)\n"
           "  --offline              run as a device without internet (analytics events are queued)\n"
           "  --remote-config PATH   read the remote configuration from the JSON file PATH (at most 1 MiB)\n"
           "\n"
           "Environment:\n"
           "  ZURI_DATA_DIR          the data folder (see --data-dir)\n"
           "  ZURI_DEVELOPER_CODE    the developer code the console's cheat commands ask for, over\n"
           "                         <data>/developer/settings.json (default 315)\n"
           "  ZURI_LEVEL_PACK_URL    the level pack download_levels fetches (http or https), over\n"
           "                         <data>/developer/settings.json (none by default)\n"
           "  ZURI_CHAT_<SERVICE>_URL, ZURI_CHAT_<SERVICE>_KEY\n"
           "                         the console chat's service address and key (SERVICE: OPENROUTER,\n"
           "                         DEEPSEEK, QWEN or SILICONFLOW), over <data>/developer/settings.json\n"
           "  ZURI_NETWORK=loopback  refuse every network connection to an address that is not a loopback\n"
           "                         address (the tests set it)\n";
}

// Two helpers serve the branches: value fetches the argument after the flag, and bad words the
// error for a value that was fetched but refused. On success error is left untouched, and an empty
// list gives the defaults.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference stays on this element when value moves i on, so the messages name the flag
        // and not its value.
        const std::string& flag = args[i];
        // Moves i onto the value so that the loop does not read it as a flag: for "--frames 60", i
        // goes from 0 to 1 here and the loop carries on at 2. The next argument is taken whatever
        // it looks like, so "--trace --mute" names a file "--mute".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = fmt::format("zuri: {} needs a value", flag);
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns nullopt itself, so a branch can set the error and leave in one statement.
        // "--frames 0" gives "zuri: --frames 0: expected a whole number from 1 to 2147483647".
        auto bad = [&](const std::string& v, const char* what) {
            error = fmt::format("zuri: {} {}: {}", flag, v, what);
            return std::nullopt;
        };
        std::string v;
        if (flag == "--help") {
            line.help = true;
        } else if (flag == "--version") {
            line.version = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--mute") {
            line.mute = true;
        } else if (flag == "--frames") {
            if (!value(v))
                return std::nullopt;
            int64_t frames = 0;
            // Since 0 is refused, a frames of 0 in the result means that the flag was not given.
            // 2147483648 fits int64_t and is turned away by the last test.
            if (!ParseInteger(v, frames) || frames < 1 || frames > std::numeric_limits<int32_t>::max())
                return bad(v, "expected a whole number from 1 to 2147483647");
            line.frames = frames;
        } else if (flag == "--fixed-dt") {
            if (!value(v))
                return std::nullopt;
            double dt = 0;
            // The test for a finite value is needed because NaN compares false with both bounds
            // and would slip through. 0.33 passes and 0.34 does not.
            if (!ParseReal(v, dt) || !std::isfinite(dt) || dt <= 0.0 || dt > 1.0 / 3.0)
                return bad(v, "expected seconds greater than 0 and at most 1/3");
            line.fixedDt = dt;
        } else if (flag == "--data-dir") {
            if (!value(v))
                return std::nullopt;
            // A dataDir that is set is therefore never an empty path. Whether the folder exists is
            // not looked at here; the same goes for the file flags below.
            if (v.empty())
                return bad(v, "expected a folder");
            line.dataDir = v;
        } else if (flag == "--input-script") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a file");
            line.inputScript = v;
        } else if (flag == "--scene") {
            if (!value(v))
                return std::nullopt;
            // Stored as it stands, since the parser has no list of scenes to check the name
            // against.
            line.scene = v;
        } else if (flag == "--level") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a level file");
            line.level = v;
        } else if (flag == "--edit") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a level name");
            line.edit = v;
        } else if (flag == "--trace") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a file");
            line.trace = v;
        } else if (flag == "--check-content") {
            line.checkContent = true;
        } else if (flag == "--seed") {
            if (!value(v))
                return std::nullopt;
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed))
                return bad(v, "expected a whole number from 0 to 18446744073709551615");
            // 0 is a valid seed, and the optional tells it apart from no seed at all.
            line.seed = seed;
        } else if (flag == "--screenshot") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a file name");
            line.screenshot = v;
        } else if (flag == "--screenshot-dir") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a folder");
            line.screenshotDir = v;
        } else if (flag == "--window") {
            if (!value(v))
                return std::nullopt;
            if (!ParseSize(v, line.windowWidth, line.windowHeight))
                return bad(v, "expected WIDTHxHEIGHT, each from 1 to 16384");
            // Set once the size is accepted, it tells an explicit "1280x720" from the default of
            // the same size.
            line.windowAsked = true;
        } else if (flag == "--fullscreen") {
            line.fullscreen = true;
        } else if (flag == "--log-level") {
            if (!value(v))
                return std::nullopt;
            auto level = engine::ParseLogLevel(v);
            if (!level)
                return bad(v, "expected debug, info, warning or error");
            line.logLevel = *level;
        } else if (flag == "--platform") {
            if (!value(v))
                return std::nullopt;
            // Words are compared exactly, so "Desktop" is refused.
            if (v == "desktop")
                line.platform = engine::Platform::Desktop;
            else if (v == "phone")
                line.platform = engine::Platform::Phone;
            else
                return bad(v, "expected desktop or phone");
        } else if (flag == "--gs-signin") {
            if (!value(v))
                return std::nullopt;
            // The words belong to the flag and not to the enum: "error" selects InternalError.
            if (v == "success")
                line.gsSignIn = engine::services::SignInStatus::Success;
            else if (v == "canceled")
                line.gsSignIn = engine::services::SignInStatus::Canceled;
            else if (v == "error")
                line.gsSignIn = engine::services::SignInStatus::InternalError;
            else
                return bad(v, "expected success, canceled or error");
        } else if (flag == "--offline") {
            line.offline = true;
        } else if (flag == "--remote-config") {
            if (!value(v))
                return std::nullopt;
            if (v.empty())
                return bad(v, "expected a file");
            line.remoteConfig = v;
        } else {
            // A bare word without dashes lands here too, as does "--frames=60", because a flag is
            // compared as a whole and its value must be a separate argument.
            error = fmt::format("zuri: unknown option {} (see zuri --help)", flag);
            return std::nullopt;
        }
    }
    return line;
}
