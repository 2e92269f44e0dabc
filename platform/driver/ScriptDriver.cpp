/*
 * Reads a script line by line, strips the comment, splits the rest into words and hands all but
 * the first to the handler whose name matches the first. Built-in and added handlers sit in the
 * same list; the built-in ones check their arguments with the static helpers, then act on the
 * shared Engine. A failure travels as ScriptError from helper or handler through runLine to run,
 * which reports it and ends the script. dump gathers engine state, the added fields and the log
 * into one JSON line.
 */
#include "platform/driver/ScriptDriver.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace engine {
namespace {

// Splits on whitespace only; there is no quoting, so a name containing a space arrives as two
// arguments.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view stripComment(std::string_view line) {
    // A '#' counts anywhere, even inside a word: "load A#1" becomes "load A".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    return line;
}

// What a script can mean: one hour of game time at 60 frames a second per command. A typo must not run
// for hours, and a huge count must never reach a conversion it would overflow.
constexpr int kMaxFrames = 60 * 60 * 60;
constexpr double kMaxSeconds = 60.0 * 60.0;
// Screen positions far outside any window are typos too; the bound keeps the float conversion defined.
constexpr double kMaxCoordinate = 1e5;

// Looks at the text because "-0" parses to the integer 0, where the sign is lost.
bool looksNegative(std::string_view text) {
    return !text.empty() && text.front() == '-';
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    // Built-ins go in first, so a later addCommand can replace them. Their handlers hold this
    // object's address, so the driver must stay in place while they are in use.
    addBuiltIns();
}

void ScriptDriver::addCommand(std::string name, Command command) {
    for (auto& c : commands_) {
        if (c.name == name) {
            c.command = std::move(command);
            return;
        }
    }
    commands_.push_back({std::move(name), std::move(command)});
}

void ScriptDriver::addDumpField(std::string name, DumpField field) {
    for (auto& f : fields_) {
        if (f.name == name) {
            // Replacing keeps the field's place in the dump.
            f.field = std::move(field);
            return;
        }
    }
    fields_.push_back({std::move(name), std::move(field)});
}

void ScriptDriver::expectArgs(const Args& args, std::size_t count, std::string_view usage) {
    if (args.size() != count) throw ScriptError("usage: " + std::string(usage));
}

int ScriptDriver::intArg(const Args& args, std::size_t index, std::string_view what) {
    if (index >= args.size()) throw ScriptError("missing " + std::string(what));
    const std::string& s = args[index];
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use: "12x" ends early and is refused, as
    // are "+5" and a value too big for int.
    if (ec != std::errc() || end != s.data() + s.size())
        throw ScriptError(std::string(what) + " must be a whole number, not '" + s + "'");
    return value;
}

double ScriptDriver::numberArg(const Args& args, std::size_t index, std::string_view what) {
    if (index >= args.size()) throw ScriptError("missing " + std::string(what));
    const std::string& s = args[index];
    std::istringstream in(s);
    // The classic locale keeps '.' as the decimal point whatever the global locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    // The number must use up the whole word: "1.5x" stops short of the end and fails.
    if (!(in >> value) || !in.eof() || !std::isfinite(value))
        throw ScriptError(std::string(what) + " must be a number, not '" + s + "'");
    return value;
}

double ScriptDriver::numberArg(const Args& args, std::size_t index, std::string_view what, double min,
                               double max) {
    // This overload has already refused NaN, which would slip past both comparisons below.
    const double value = numberArg(args, index, what);
    // -0 counts as negative where negatives are refused: "-0 seconds" is a typo, not a request.
    if (value < min || value > max || (min >= 0 && std::signbit(value))) {
        std::ostringstream range;
        range.imbue(std::locale::classic());
        range << min << " to " << max;
        throw ScriptError(std::string(what) + " must be from " + range.str() + ", not '" + args[index] + "'");
    }
    return value;
}

int ScriptDriver::countArg(const Args& args, std::size_t index, std::string_view what, int max) {
    // Comes before parsing so that "-0" is caught; past this point the value cannot be negative. A
    // missing argument falls through to intArg, which reports it.
    if (index < args.size() && looksNegative(args[index]))
        throw ScriptError(std::string(what) + " must not be negative, not '" + args[index] + "'");
    const int value = intArg(args, index, what);
    if (value > max) {
        throw ScriptError(std::string(what) + " must be at most " + std::to_string(max) + ", not '" +
                          args[index] + "'");
    }
    return value;
}

void ScriptDriver::runFrames(int count) {
    assert(count >= 0 && count <= kMaxFrames);
    if (beatSeconds_ <= 0) {
        for (int i = 0; i < count && !engine_.quitRequested(); ++i) engine_.frame();
        return;
    }
    // At the window's beat: "seconds 5" takes five seconds a watcher can follow, not a blur.
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(beatSeconds_));
    auto next = Clock::now();
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
        engine_.frame();
        // Deadlines advance by a fixed period, so sleep errors do not add up. With a period of 16
        // ms, a 20 ms frame is made good by shorter ones after it, but after a 50 ms frame the
        // deadline restarts from now.
        next += period;
        const auto now = Clock::now();
        if (next < now - period) next = now;  // fell behind: no catching up in a burst
        std::this_thread::sleep_until(next);
    }
}

void ScriptDriver::addBuiltIns() {
    addCommand("frames", [this](const Args& a) {
        expectArgs(a, 1, "frames N");
        runFrames(countArg(a, 0, "frame count", kMaxFrames));
    });
    addCommand("seconds", [this](const Args& a) {
        expectArgs(a, 1, "seconds S");
        const double seconds = numberArg(a, 0, "seconds", 0, kMaxSeconds);
        const double step = engine_.config().headlessFrameSeconds;
        // Rounds up to whole frames; the small allowance stops a quotient such as 300.0000000001
        // from costing an extra frame, while 300.5 still gives 301.
        const double frames = std::ceil(seconds / step - 1e-9);
        // Negated so that NaN, which 0 / 0 would give, is refused along with too large a count,
        // before the cast to int.
        if (!(frames <= kMaxFrames))
            throw ScriptError("seconds S must come to at most " + std::to_string(kMaxFrames) + " frames");
        runFrames(static_cast<int>(std::max(0.0, frames)));
    });
    addCommand("load", [this](const Args& a) {
        expectArgs(a, 1, "load SCENE");
        if (!engine_.loadSceneNow(a[0])) throw ScriptError("no scene named '" + a[0] + "'");
    });
    // Makes the three pointer handlers. The returned lambda copies the flags, as it outlives this
    // local one.
    auto pointer = [this](bool down, bool up) {
        return [this, down, up](const Args& a) {
            expectArgs(a, 2, down ? "down X Y" : up ? "up X Y" : "move X Y");
            const Vec2 p{static_cast<float>(numberArg(a, 0, "X", -kMaxCoordinate, kMaxCoordinate)),
                         static_cast<float>(numberArg(a, 1, "Y", -kMaxCoordinate, kMaxCoordinate))};
            engine_.injectPointer(down, up, p);
        };
    };
    addCommand("down", pointer(true, false));
    addCommand("move", pointer(false, false));
    addCommand("up", pointer(false, true));
    addCommand("key", [this](const Args& a) {
        expectArgs(a, 1, "key back");
        if (a[0] != "back") throw ScriptError("unknown key '" + a[0] + "' (known: back)");
        engine_.injectBack();
    });
    addCommand("screenshot", [this](const Args& a) {
        expectArgs(a, 1, "screenshot FILE.png");
        if (!Display::of(engine_)) throw ScriptError("this engine draws nothing, so there is no screenshot");
        if (const Status saved = Display::of(engine_)->saveScreenshot(a[0]); !saved.ok())
            throw ScriptError("screenshot failed: " + saved.error);
    });
    addCommand("dump", [this](const Args& a) {
        expectArgs(a, 0, "dump");
        out_ << dump() << '\n';
        // Flushed so that a program reading the output gets each dump as it is made.
        out_.flush();
    });
}

std::string ScriptDriver::dump() {
    JsonWriter json;
    json.beginObject();
    json.key("scene").value(engine_.activeScene().name());
    json.key("frame").value(engine_.time().frameCount);
    json.key("time").value(engine_.time().time);
    json.key("timeScale").value(engine_.time().timeScale);
    json.key("objects").beginArray();
    for (Scene* scene : {&engine_.persistentScene(), &engine_.activeScene()})
        for (const auto& object : scene->objects())
            if (object->activeInHierarchy()) json.value(object->name());
    json.endArray();
    for (auto& f : fields_) {
        json.key(f.name);
        f.field(json);
    }
    // Read after the added fields have run, so lines they log can still appear.
    json.key("log").beginArray();
    for (const std::string& line : logLinesSince(logCursor_)) json.value(line);
    json.endArray();
    json.endObject();
    return json.str();
}

void ScriptDriver::runLine(std::string_view line) {
    const Args words = splitWords(stripComment(line));
    if (words.empty()) return;
    const Args args(words.begin() + 1, words.end());
    for (auto& c : commands_) {
        if (c.name == words[0]) {
            c.command(args);
            return;
        }
    }
    throw ScriptError("unknown command '" + words[0] + "'");
}

int ScriptDriver::run(std::istream& script, std::string_view scriptName) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Counts blank and comment lines too, so the reported number matches the script.
        ++number;
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            std::cerr << scriptName << ':' << number << ": " << e.what() << '\n';
            return 1;
        }
        // A quit ends the script early but counts as success; the remaining lines are not run.
        if (engine_.quitRequested()) break;
    }
    return 0;
}

}  // namespace engine
