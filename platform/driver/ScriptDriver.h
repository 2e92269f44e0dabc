#pragma once
// ScriptDriver: runs the engine under a script, one command a line, '#' starts a comment. It serves
// tests, bug reports and play-testing bots. The engine's own commands are built in; each subsystem of
// the game adds its commands and the fields of `dump` with addCommand / addDumpField.
//
// Numbers are range-checked before any conversion: frames and seconds at most one hour of game time
// per command, pointer positions within +-100000 pixels; anything else is a script error.
//
// Built in: frames N | seconds S | load SCENE | down X Y | move X Y | up X Y | key back |
//           screenshot FILE.png | dump
// `dump` prints one JSON object on one line: scene, frame, time, timeScale, objects, then the added
// fields in the order they were added, then log (the lines logged since the previous dump).
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/JsonWriter.h"

namespace engine {

class Engine;

/// A command that cannot be carried out; the driver reports it with the script line and stops.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptDriver {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(const Args&)>;
    using DumpField = std::function<void(JsonWriter&)>;

    ScriptDriver(Engine& engine, std::ostream& out);

    /// Adds (or replaces) a command; the handler throws ScriptError on bad arguments.
    void addCommand(std::string name, Command command);
    /// Adds a member of the dump object; the writer writes exactly one JSON value.
    void addDumpField(std::string name, DumpField field);

    /// Runs every line of `script`; returns 0, or 1 after printing "NAME:LINE: what" to stderr.
    int run(std::istream& script, std::string_view scriptName);
    /// Carries out one line (comments and blank lines do nothing); throws ScriptError.
    void runLine(std::string_view line);
    /// The dump object as one line of JSON.
    std::string dump();

    Engine& engine() { return engine_; }

    /// Paces frames to one every `seconds` of real time (a script in a window, so it can be watched);
    /// 0, the default, runs them as fast as they come.
    void setBeat(double seconds) { beatSeconds_ = seconds > 0 ? seconds : 0; }

    /// Parsing helpers for command handlers; they throw ScriptError naming the argument.
    static int intArg(const Args& args, std::size_t index, std::string_view what);
    static double numberArg(const Args& args, std::size_t index, std::string_view what);
    /// A finite number from `min` to `max`; where `min` is 0 or more, "-0" is refused as negative too.
    static double numberArg(const Args& args, std::size_t index, std::string_view what, double min,
                            double max);
    /// A whole number from 0 to `max` ("-0" refused).
    static int countArg(const Args& args, std::size_t index, std::string_view what, int max);
    static void expectArgs(const Args& args, std::size_t count, std::string_view usage);

private:
    void addBuiltIns();
    void runFrames(int count);

    Engine& engine_;
    std::ostream& out_;
    double beatSeconds_ = 0;
    struct NamedCommand {
        std::string name;
        Command command;
    };
    std::vector<NamedCommand> commands_;
    struct NamedField {
        std::string name;
        DumpField field;
    };
    std::vector<NamedField> fields_;
    std::uint64_t logCursor_ = 0;
};

}  // namespace engine
