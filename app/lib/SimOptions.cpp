/*
 * Turns the argument list into a SimOptions, or into a one-line reason at the first argument that
 * does not hold up. Each argument is split into a name and a value, looked up in a list of known
 * names, then converted and range-checked in its own branch. Rules that tie options together wait
 * until the loop is done, because the arguments may come in any order. The numeric helpers accept
 * a text only when they can use the whole of it.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/core/FrameLoop.h"

namespace {
// The end pointer has to reach the end of the text, so "12x" fails, and a number too big for T
// fails through the error code. from_chars takes no leading space or plus sign, and no minus for
// an unsigned T, so a seed of "-1" is refused.
template <class T>
bool Whole(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also reads "inf" and "nan" as numbers, which is why the result must be finite as
// well.
bool Number(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// "AxB" with a given separator.
template <class T>
bool Pair(std::string_view s, char sep, T& a, T& b) {
    // Splits at the first separator: "1080x1920" gives 1080 and 1920. "1080x" fails on its empty
    // half and "1x2x3" on the leftover "2x3". When the second half fails, a may already be
    // written, so callers must not use the pair after a false.
    size_t at = s.find(sep);
    return at != std::string_view::npos && Whole(s.substr(0, at), a) && Whole(s.substr(at + 1), b);
}

// Quoted for a one-line reason: a line break or other control byte inside an argument
// would split the line or reach the terminal as is.
std::string Quoted(std::string_view s) {
    // A line feed comes out as the four characters \x0a, which with the end mark fill the
    // five-byte buffer. The loop reads unsigned chars so that bytes from 0x80 up do not look
    // negative and pass for control bytes; they are copied as they are, which keeps UTF-8 names
    // readable.
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
}  // namespace

std::string SimUsage() {
    return "usage: rootswing-sim [--data DIR] [--assets DIR] [--frames N] [--dt S] [--screen WxH]\n"
           "                     [--density D] [--refresh NUM/DEN] [--seed N] [--set KEY=VALUE]... [--script FILE]\n"
           "                     [--trace FILE|-] [--shot FILE [--shot-frame N]] [--refresh-guide-markers]\n"
           "       rootswing-sim --replay FILE [--data DIR] [--assets DIR] [--set KEY=VALUE]... [--trace FILE|-]\n"
           "                     [--shot FILE [--shot-frame N]]\n"
           "  --replay plays a recorded session again (the games keep the last five in the data folder's\n"
           "  \"replays\" folder, or the page's local storage): its clock, screen, refresh rate, seed,\n"
           "  settings and input come from the recording.\n";
}

SimArguments ParseSimArguments(const std::vector<std::string>& args) {
    SimArguments result;
    SimOptions& o = result.options;
    auto fail = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        return result;
    };
    // What a recording gives and so cannot be given beside --replay.
    std::string fromRecording;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Help does not end the parse: an argument after it that is wrong still fails. The two
        // flags without a value match only as whole words, so "--help=1" ends up as an unknown
        // argument.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--refresh-guide-markers") {
            o.refreshGuideMarkers = true;
            continue;
        }
        std::string name(arg);
        std::string value;
        bool hasValue = false;
        // Only the first "=" splits, so "--set=level=3" gives the name --set and the value
        // "level=3". hasValue is kept apart from the text, so "--trace=" is reported as empty and
        // does not swallow the next argument.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = std::string(arg.substr(0, eq));
            value = std::string(arg.substr(eq + 1));
            hasValue = true;
        }
        // A new option needs an entry here as well as a branch below. Without the entry it is
        // unknown; without the branch its value is accepted and dropped.
        static const char* const known[] = {"--data", "--assets", "--frames", "--dt",     "--screen",
                                            "--refresh", "--seed", "--set",   "--script", "--trace",
                                            "--shot",    "--shot-frame", "--density", "--replay"};
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || name == k;
        if (!isKnown) return fail("unknown argument " + Quoted(arg) + " (try --help)");
        if (!hasValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // The next argument is taken whatever it looks like, so "--dt -1" reaches the range
            // check and is refused there.
            value = args[++i];
        }
        // Keeps the first option that a recording would supply, for the message after the loop. An
        // option that a recording starts to supply belongs in this list too.
        for (const char* k : {"--frames", "--dt", "--screen", "--density", "--refresh", "--seed", "--script"})
            if (name == k && fromRecording.empty()) fromRecording = name;
        if (name == "--replay") {
            if (value.empty()) return fail("--replay needs a recording");
            o.replay = value;
        } else if (name == "--data") {
            if (value.empty()) return fail("--data needs a folder");
            o.dataFolder = value;
        } else if (name == "--assets") {
            if (value.empty()) return fail("--assets needs a folder");
            o.assetsFolder = value;
        } else if (name == "--frames") {
            if (!Whole(value, o.frames) || o.frames < 1)
                return fail("--frames needs a whole number of at least 1, not " + Quoted(value));
        } else if (name == "--dt") {
            // The limit is the frame loop's own constant, and the message prints the same
            // constant, so the two cannot drift apart.
            if (!Number(value, o.dt) || o.dt <= 0 || o.dt > FrameLoop::kMaxDelta)
            {
                char max[32];
                std::snprintf(max, sizeof max, "%g", FrameLoop::kMaxDelta);
                return fail(std::string("--dt needs seconds above 0 and at most ") + max + ", not " + Quoted(value));
            }
        } else if (name == "--screen") {
            if (!Pair(value, 'x', o.screenWidth, o.screenHeight) || o.screenWidth < 1 || o.screenHeight < 1)
                return fail("--screen needs WIDTHxHEIGHT in pixels, not " + Quoted(value));
        } else if (name == "--density") {
            if (!Number(value, o.pixelsPerDp) || !(o.pixelsPerDp > 0) || o.pixelsPerDp > 16)
                return fail("--density needs pixels per dp above 0 and at most 16, not " + Quoted(value));
        } else if (name == "--refresh") {
            if (!Pair(value, '/', o.refresh.numerator, o.refresh.denominator))
                return fail("--refresh needs NUMERATOR/DENOMINATOR, not " + Quoted(value));
        } else if (name == "--seed") {
            if (!Whole(value, o.seed)) return fail("--seed needs a whole number, not " + Quoted(value));
        } else if (name == "--set") {
            size_t eq = value.find('=');
            int v = 0;
            // The key ends at the first "=" and may not be empty: "=5" is refused, and so is
            // "a=b=1", since "b=1" is no integer.
            if (eq == std::string::npos || eq == 0 || !Whole(std::string_view(value).substr(eq + 1), v))
                return fail("--set needs KEY=INTEGER, not " + Quoted(value));
            // A repeated key is kept twice, and as the settings are stored in this order the later
            // value stands.
            o.settings.emplace_back(value.substr(0, eq), v);
        } else if (name == "--script") {
            if (value.empty()) return fail("--script needs a file");
            o.script = value;
        } else if (name == "--trace") {
            if (value.empty()) return fail("--trace needs a file or -");
            o.trace = value;
        } else if (name == "--shot") {
            if (value.empty()) return fail("--shot needs a file");
            o.shot = value;
        } else if (name == "--shot-frame") {
            // The upper bound cannot be checked yet, since --frames may still follow.
            int frame = 0;
            if (!Whole(value, frame) || frame < 0)
                return fail("--shot-frame needs a frame number of at least 0, not " + Quoted(value));
            o.shotFrame = frame;
        }
    }
    if (o.shotFrame && !o.shot) return fail("--shot-frame needs --shot");
    if (o.replay && !fromRecording.empty())
        return fail(fromRecording + " cannot be given with --replay: the recording says it");
    // With the default 600 frames, 599 is the last one allowed. A replay is left out because its
    // length comes from the recording, not from o.frames; there, a frame beyond the end is
    // reported after the run.
    if (o.shotFrame && !o.replay && *o.shotFrame >= o.frames)
        return fail("--shot-frame " + std::to_string(*o.shotFrame) + " is not within the run's frames (0 to " +
                    std::to_string(o.frames - 1) + ")");
    return result;
}
