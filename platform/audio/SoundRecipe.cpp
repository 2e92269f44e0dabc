/*
 * Parses recipe text into a SoundRecipe of events and effects, or into a list of errors.
 * Parser::run() splits the text into lines, parseLine() picks a handler by the first word, and the
 * handler reads its key=value words through Settings. A bad line does not stop the parse, so one
 * pass gathers the errors of many lines, and a recipe is returned only if there are none. Order
 * counts: a tempo line comes before loop and tracks, and a bar line needs the loop and its track
 * before it.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Decimal.h"

namespace engine {
namespace {

// Bounds that keep a damaged or hostile file from asking for a runaway render.
constexpr std::size_t kMaxEvents = 4000;
constexpr double kMaxSoundSeconds = 900;  // summed length of every sound of a recipe
constexpr std::size_t kMaxStepsPerBar = 64;
constexpr std::size_t kMaxNotesPerToken = 8;

// The tokens are views into `line`, so the text behind it must outlive them.
std::vector<std::string_view> splitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // `notes=C#4 # low` gives the single token `notes=C#4`: only a '#' that starts a token
        // begins a comment.
        if (i >= line.size() || line[i] == '#') break;  // '#' inside a token is a sharp, not a comment
        std::size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = decimalFromChars(text.data(), end, value);
    // The whole text must be used up, so `12x` is refused. NaN has to be caught here, because it
    // compares false with both bounds and would pass the callers' range checks.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parsePitch(std::string_view text) {
    // Numbers are tried first: `440` is taken as Hz, while `A4` fails as a number and is read as a
    // note, which also gives 440.
    if (auto hz = parseNumber(text)) return hz;
    return noteFrequency(text);
}

std::string formatRange(double lo, double hi) {
    std::ostringstream out;
    out << lo << " to " << hi;
    return out.str();
}

/// The key=value settings of one line, read by name; what is left unread is reported as unknown.
class Settings {
public:
    // Keeps views into the line and a reference to the caller's error list, so both must outlive
    // the object. `=5` has no key and is refused; `freq=` is kept with an empty value for its
    // reader to judge. Of a repeated key the first value stays.
    Settings(std::vector<std::string_view> tokens, std::vector<std::string>& errors) : errors_(errors) {
        for (std::string_view token : tokens) {
            const auto eq = token.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                errors_.push_back("expected key=value, found '" + std::string(token) + "'");
                continue;
            }
            const std::string_view key = token.substr(0, eq);
            if (std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; })) {
                errors_.push_back("'" + std::string(key) + "' is given twice");
                continue;
            }
            items_.push_back({key, token.substr(eq + 1), false});
        }
    }

    // Leaves `out` alone when the key is absent or its value is refused, so whatever the caller
    // put there beforehand is the default. Both bounds are allowed values.
    void number(std::string_view key, double& out, double lo, double hi) {
        const Item* item = take(key);
        if (!item) return;
        auto value = parseNumber(item->value);
        if (!value || *value < lo || *value > hi) {
            errors_.push_back(std::string(key) + " must be a number from " + formatRange(lo, hi) +
                              ", found '" + std::string(item->value) + "'");
            return;
        }
        out = *value;
    }

    void pitch(std::string_view key, double& out) {
        const Item* item = take(key);
        if (!item) return;
        auto value = parsePitch(item->value);
        // Note names are held to the same limits as plain numbers: D#0, about 19.4 Hz, is refused,
        // and E0, about 20.6 Hz, passes.
        if (!value || *value < 20 || *value > 20000) {
            errors_.push_back(std::string(key) + " must be 20 to 20000 Hz or a note name, found '" +
                              std::string(item->value) + "'");
            return;
        }
        out = *value;
    }

    void wave(std::string_view key, Wave& out) {
        const Item* item = take(key);
        if (!item) return;
        static const std::pair<std::string_view, Wave> names[] = {
            {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
            {"saw", Wave::Saw},   {"soft", Wave::Soft},         {"noise", Wave::Noise}};
        for (const auto& [name, wave] : names) {
            if (item->value == name) {
                out = wave;
                return;
            }
        }
        errors_.push_back("wave must be sine, triangle, square, saw, soft or noise, found '" +
                          std::string(item->value) + "'");
    }

    /// A comma-separated list of pitches.
    void pitches(std::string_view key, std::vector<double>& out) {
        const Item* item = take(key);
        if (!item) return;
        std::string_view rest = item->value;
        // Cleared before the first entry is read, so a given list replaces the caller's notes
        // instead of adding to them.
        out.clear();
        while (true) {
            const auto comma = rest.find(',');
            const std::string_view part = rest.substr(0, comma);
            auto value = parsePitch(part);
            // The size is tested before the push, so a sixteenth entry passes and a seventeenth
            // fails. One bad entry empties the list; no partial chord is left.
            if (!value || *value < 20 || *value > 20000 || out.size() >= 16) {
                errors_.push_back(std::string(key) + " must list up to 16 notes or frequencies, found '" +
                                  std::string(part) + "'");
                out.clear();
                return;
            }
            out.push_back(*value);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }

    // True also for a key whose value was refused, so a range error is not followed by a second
    // message that the setting is missing.
    bool has(std::string_view key) const {
        return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; });
    }

    // Call it after the last reader of the line, since readers mark what they take. This is also
    // how a setting of another command is caught: `strum` on an arp line is never taken and so is
    // reported.
    void finish(std::string_view command) {
        for (const Item& item : items_)
            if (!item.read)
                errors_.push_back("unknown setting '" + std::string(item.key) + "' for " +
                                  std::string(command));
    }

private:
    struct Item {
        std::string_view key, value;
        bool read;
    };
    // Marks the item even if its value later proves bad, so one mistake gives one message. The
    // pointer stays valid because items_ does not grow after the constructor.
    const Item* take(std::string_view key) {
        for (Item& item : items_) {
            if (item.key == key) {
                item.read = true;
                return &item;
            }
        }
        return nullptr;
    }

    std::vector<Item> items_;
    std::vector<std::string>& errors_;
};

// Settings shared by single sounds, chords, arpeggios and tracks. A setting that is not given
// keeps the value `v` came with, so callers can preset their own defaults.
void readVoice(Settings& s, Voice& v) {
    s.wave("wave", v.wave);
    s.number("gain", v.gain, 0, 4);
    s.number("attack", v.attack, 0, 10);
    s.number("decay", v.decay, 0, 20);
    s.number("sustain", v.sustain, 0, 1);
    s.number("release", v.release, 0, 10);
    s.number("lowpass", v.lowpass, 20, 20000);
    s.number("highpass", v.highpass, 20, 20000);
    s.number("fm", v.fmRatio, 0, 16);
    s.number("index", v.fmIndex, 0, 20);
    s.number("vibrato", v.vibratoCents, 0, 200);
    s.number("rate", v.vibratoRate, 0, 20);
}

// What bar steps take from their track. `freq` and `to` serve steps that name no note; `gate` is
// the share of the step time that is held, so 0.9 leaves a tenth as a gap.
struct Track {
    Voice voice;
    double freq = 440, to = 0, gate = 0.9;
};

// Holds the state of one parse. run() moves the errors and the recipe out at the end, so an object
// serves for one run.
class Parser {
public:
    Parser(std::string_view file, std::string name) : file_(file) { recipe_.name = std::move(name); }

    RecipeParse run(std::string_view text) {
        int number = 0;
        std::size_t start = 0;
        // `<=` admits one last empty line when the text ends in a newline or is empty; parseLine()
        // ignores it. Final text without a newline is parsed like other lines.
        while (start <= text.size()) {
            const auto end = text.find('\n', start);
            std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++number;
            parseLine(number, line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        finishRecipe();
        RecipeParse result;
        result.errors = std::move(errors_);
        if (result.errors.empty()) result.recipe = std::move(recipe_);
        return result;
    }

private:
    // Handlers only write messages; the name and line number are attached here at the end, so no
    // handler needs to know where it is.
    void parseLine(int number, std::string_view line) {
        std::vector<std::string_view> tokens = splitTokens(line);
        if (tokens.empty()) return;
        const std::string_view command = tokens.front();
        tokens.erase(tokens.begin());
        std::vector<std::string> messages;
        if (command == "tone" || command == "noise") {
            parseTone(command, tokens, messages);
        } else if (command == "chord" || command == "arp") {
            parseChordOrArp(command, tokens, messages);
        } else if (command == "echo" || command == "lowpass" || command == "highpass" ||
                   command == "normalize") {
            parseEffect(command, tokens, messages);
        } else if (command == "length") {
            parseLength(tokens, messages);
        } else if (command == "tempo") {
            parseTempo(tokens, messages);
        } else if (command == "loop") {
            Settings s(tokens, messages);
            double bars = 0;
            s.number("bars", bars, 1, 64);
            if (!s.has("bars")) messages.push_back("loop needs bars=N");
            s.finish(command);
            // Runs only with a checked bar count, since setLoop() works out the recipe's length
            // from it.
            if (messages.empty()) setLoop(bars, messages);
        } else if (command == "track") {
            parseTrack(tokens, messages);
        } else if (command == "bar") {
            parseBar(tokens, messages);
        } else {
            messages.push_back("unknown command '" + std::string(command) + "'");
        }
        for (std::string& m : messages) errors_.push_back({file_, number, std::move(m)});
    }

    void addEvent(SoundEvent event, std::vector<std::string>& messages) {
        if (recipe_.events.size() >= kMaxEvents) {
            // Reported once per recipe, because a single bar line can go on to offer many more
            // sounds after the limit is reached.
            if (!tooMany_) messages.push_back("more than " + std::to_string(kMaxEvents) + " sounds");
            tooMany_ = true;
            return;
        }
        // Adds each sound's full duration, overlaps included, since this total bounds the
        // rendering work and not the length heard.
        soundSeconds_ += event.dur + event.voice.release;
        // Depends on the event's index alone, so the same recipe gets the same seeds each time.
        // The last bit is forced on, which rules out zero: index 0 gives 12345, index 1 gives
        // 2654448107.
        event.seed = static_cast<std::uint32_t>(recipe_.events.size() * 2654435761u + 12345u) | 1u;
        recipe_.events.push_back(event);
    }

    void parseTone(std::string_view command, const std::vector<std::string_view>& tokens,
                   std::vector<std::string>& messages) {
        Settings s(tokens, messages);
        SoundEvent e;
        // Set before the settings are read, so `wave=` on a noise line still overrides it.
        if (command == "noise") e.voice.wave = Wave::Noise;
        readVoice(s, e.voice);
        s.number("at", e.at, 0, kMaxRecipeSeconds);
        s.number("dur", e.dur, 0.001, 20);
        s.pitch("freq", e.freq);
        s.pitch("to", e.to);
        s.number("glide", e.glide, 0, 20);
        s.finish(command);
        // A line with any complaint adds nothing; the event is not kept with defaults in place of
        // its bad settings.
        if (messages.empty()) addEvent(e, messages);
    }

    // Turns the note list into separate events that share voice, start and duration. The two
    // commands differ only in the name, default and range of the spacing between notes.
    void parseChordOrArp(std::string_view command, const std::vector<std::string_view>& tokens,
                         std::vector<std::string>& messages) {
        Settings s(tokens, messages);
        SoundEvent e;
        readVoice(s, e.voice);
        s.number("at", e.at, 0, kMaxRecipeSeconds);
        s.number("dur", e.dur, 0.001, 20);
        std::vector<double> notes;
        s.pitches("notes", notes);
        if (!s.has("notes")) messages.push_back(std::string(command) + " needs notes=N1,N2,...");
        const bool chord = command == "chord";
        double spacing = chord ? 0 : 0.08;  // chord: strum, arp: step
        if (chord)
            s.number("strum", spacing, 0, 1);
        else
            s.number("step", spacing, 0.001, 2);
        s.finish(command);
        if (!messages.empty()) return;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            SoundEvent note = e;
            note.freq = notes[i];
            // With at=1 and the default step, three arp notes start at 1, 1.08 and 1.16 s; a chord
            // with no strum starts them all at 1.
            note.at = e.at + spacing * static_cast<double>(i);
            addEvent(note, messages);
        }
    }

    // Effects are appended in the order of their lines. Echo and normalize set their defaults
    // before reading, so both work without settings, while a filter must be given its cutoff.
    void parseEffect(std::string_view command, const std::vector<std::string_view>& tokens,
                     std::vector<std::string>& messages) {
        Settings s(tokens, messages);
        SoundEffect fx;
        if (command == "echo") {
            fx.kind = EffectKind::Echo;
            fx.delay = 0.15, fx.feedback = 0.3, fx.mix = 0.3;
            s.number("delay", fx.delay, 0.01, 2);
            s.number("feedback", fx.feedback, 0, 0.9);
            s.number("mix", fx.mix, 0, 1);
        } else if (command == "normalize") {
            fx.kind = EffectKind::Normalize;
            fx.peakDb = -1;
            s.number("peak", fx.peakDb, -40, 0);
        } else {
            fx.kind = command == "lowpass" ? EffectKind::Lowpass : EffectKind::Highpass;
            s.number("cutoff", fx.cutoff, 20, 20000);
            if (!s.has("cutoff")) messages.push_back(std::string(command) + " needs cutoff=HZ");
        }
        s.finish(command);
        if (messages.empty()) recipe_.effects.push_back(fx);
    }

    void parseLength(const std::vector<std::string_view>& tokens, std::vector<std::string>& messages) {
        auto value = tokens.size() == 1 ? parseNumber(tokens[0]) : std::nullopt;
        if (!value || *value < 0.01 || *value > kMaxRecipeSeconds) {
            messages.push_back("length takes one number of seconds, from " +
                               formatRange(0.01, kMaxRecipeSeconds));
            return;
        }
        // Refused here if the loop came first, and in setLoop() if the length did, so a loop's
        // length comes from its bars in either order. Without a loop, a later length line replaces
        // an earlier one.
        if (recipe_.loop) {
            messages.push_back("length cannot be set on a loop: its bars make its length");
            return;
        }
        recipe_.length = *value;
    }

    // Takes the tokens by value because the leading number has to be removed before Settings sees
    // the key=value words.
    void parseTempo(std::vector<std::string_view> tokens, std::vector<std::string>& messages) {
        auto value = !tokens.empty() ? parseNumber(tokens[0]) : std::nullopt;
        if (!value || *value < 30 || *value > 300) {
            messages.push_back("tempo takes beats per minute, 30 to 300");
            return;
        }
        // setLoop() has already turned the tempo into seconds, and parseBar() uses it again for
        // each bar line. A change in between would place notes on a grid that no longer fits the
        // loop.
        if (recipe_.loop || !tracks_.empty()) {
            messages.push_back("tempo must come before loop and the tracks");
            return;
        }
        tokens.erase(tokens.begin());
        Settings s(tokens, messages);
        s.number("beats", beatsPerBar_, 1, 16);
        s.finish("tempo");
        tempo_ = *value;
    }

    void setLoop(double bars, std::vector<std::string>& messages) {
        if (recipe_.loop) {
            messages.push_back("loop is given twice");
            return;
        }
        // Eight bars of 4 beats at tempo 120 last 8 * 4 * 60 / 120 = 16 s. A fractional count is
        // rounded, so 2.5 becomes 3.
        const double length = std::round(bars) * beatsPerBar_ * 60.0 / tempo_;
        if (length > kMaxRecipeSeconds) {
            messages.push_back("the loop would last " + std::to_string(length) + " s, more than " +
                               std::to_string(static_cast<int>(kMaxRecipeSeconds)));
            return;
        }
        if (recipe_.length > 0) {
            messages.push_back("loop cannot follow length: its bars make its length");
            return;
        }
        // Must round just as the length did, or parseBars() would admit bars outside the loop or
        // refuse its last one.
        bars_ = static_cast<int>(std::round(bars));
        recipe_.loop = true;
        recipe_.length = length;
    }

    void parseTrack(std::vector<std::string_view> tokens, std::vector<std::string>& messages) {
        // A first word with '=' is taken for a setting, which means the name was left out.
        if (tokens.empty() || tokens[0].find('=') != std::string_view::npos) {
            messages.push_back("track needs a name before its settings");
            return;
        }
        const std::string name(tokens[0]);
        tokens.erase(tokens.begin());
        Settings s(tokens, messages);
        Track track;
        readVoice(s, track.voice);
        s.pitch("freq", track.freq);
        s.pitch("to", track.to);
        s.number("gate", track.gate, 0.05, 1);
        s.finish("track");
        // The first definition stays; bar lines that already used it have copied its voice into
        // their events.
        if (tracks_.count(name)) messages.push_back("track '" + name + "' is defined twice");
        if (messages.empty()) tracks_[name] = track;
    }

    /// "1-4,7" → bars 1 to 4 and 7 (1-based, within the loop).
    bool parseBars(std::string_view text, std::vector<int>& bars, std::vector<std::string>& messages) {
        // With eight bars, `1-4,7` gives 1, 2, 3, 4 and 7. A bar listed twice is kept twice, so
        // its sounds are laid down twice. A trailing comma leaves nothing to read and ends the
        // loop.
        while (!text.empty()) {
            const auto comma = text.find(',');
            const std::string_view part = text.substr(0, comma);
            const auto dash = part.find('-');
            auto first = parseNumber(part.substr(0, dash));
            auto last = dash == std::string_view::npos ? first : parseNumber(part.substr(dash + 1));
            // Refuses fractions, backward ranges such as `5-3` and bars past the loop. Since bars_
            // is the upper limit, the casts and the loop below stay small.
            if (!first || !last || *first != std::floor(*first) || *last != std::floor(*last) || *first < 1 ||
                *last < *first || *last > bars_) {
                messages.push_back("bars must be numbers or ranges from 1 to " + std::to_string(bars_) +
                                   ", found '" + std::string(part) + "'");
                return false;
            }
            for (int b = static_cast<int>(*first); b <= static_cast<int>(*last); ++b) bars.push_back(b);
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
        }
        return !bars.empty();
    }

    // Works in two passes: the steps become hits, then the hits are placed in each listed bar. A
    // bad step returns before the second pass, so it leaves no half-written bar behind.
    void parseBar(const std::vector<std::string_view>& tokens, std::vector<std::string>& messages) {
        if (!recipe_.loop) {
            messages.push_back("bar needs a loop line before it");
            return;
        }
        if (tokens.size() < 3) {
            messages.push_back("bar needs bars, a track and its steps");
            return;
        }
        std::vector<int> bars;
        if (!parseBars(tokens[0], bars, messages)) return;
        auto track = tracks_.find(std::string(tokens[1]));
        if (track == tracks_.end()) {
            messages.push_back("no track named '" + std::string(tokens[1]) + "'");
            return;
        }
        // The number of step words sets the grid: 16 words split the bar into sixteenths and 12
        // into twelfths, so lines for the same bar may differ.
        const std::size_t steps = tokens.size() - 2;
        if (steps > kMaxStepsPerBar) {
            messages.push_back("a bar has at most " + std::to_string(kMaxStepsPerBar) + " steps");
            return;
        }
        struct Hit {
            std::size_t step, length;
            std::vector<double> pitches;  // empty: the track's own freq
            double velocity;
        };
        std::vector<Hit> hits;
        for (std::size_t i = 0; i < steps; ++i) {
            const std::string_view token = tokens[i + 2];
            if (token == ".") continue;
            if (token == "-") {
                // A hold must follow directly on the last hit. `x - -` becomes one hit of length
                // 3; in `x . -` the hit ends at index 1 while the hold is at index 2, so it is
                // refused.
                if (hits.empty() || hits.back().step + hits.back().length != i) {
                    messages.push_back("'-' at step " + std::to_string(i + 1) + " has no note to hold");
                    return;
                }
                ++hits.back().length;
                continue;
            }
            if (token == "x" || token == "X") {
                // Both letters play the track's own pitch and differ in velocity alone. Named
                // notes get the full 1.0.
                hits.push_back({i, 1, {}, token == "X" ? 1.0 : 0.6});
                continue;
            }
            Hit hit{i, 1, {}, 1.0};
            std::string_view rest = token;
            // `C4+E4+G4` becomes one hit with three pitches, so a '-' after it holds the whole
            // chord. The count is tested before the push, so a ninth note is refused.
            while (true) {
                const auto plus = rest.find('+');
                auto freq = noteFrequency(rest.substr(0, plus));
                if (!freq || hit.pitches.size() >= kMaxNotesPerToken) {
                    messages.push_back("step " + std::to_string(i + 1) +
                                       " must be a note, notes joined by '+', "
                                       "x, X, '-' or '.', found '" +
                                       std::string(token) + "'");
                    return;
                }
                hit.pitches.push_back(*freq);
                if (plus == std::string_view::npos) break;
                rest.remove_prefix(plus + 1);
            }
            hits.push_back(std::move(hit));
        }
        const double barSeconds = beatsPerBar_ * 60.0 / tempo_;
        // At tempo 120 with 4 beats and 16 steps, a bar lasts 2 s and a step 0.125 s. A hit at
        // index 4 of bar 3 then starts at 4 + 0.5 = 4.5 s, and with length 2 and gate 0.9 it lasts
        // 0.225 s.
        const double stepSeconds = barSeconds / static_cast<double>(steps);
        const Track& t = track->second;
        for (int bar : bars) {
            for (const Hit& hit : hits) {
                SoundEvent e;
                e.voice = t.voice;
                e.at = (bar - 1) * barSeconds + static_cast<double>(hit.step) * stepSeconds;
                // The floor matters on fast, fine grids: one beat at tempo 300 split into 64 steps
                // with gate 0.05 would give about 0.00016 s.
                e.dur = std::max(0.001, static_cast<double>(hit.length) * stepSeconds * t.gate);
                e.velocity = hit.velocity;
                // Only a hit without named notes takes the track's `to`; named notes leave it at
                // the event's default. The loop below does nothing for such a hit, so it is added
                // once.
                if (hit.pitches.empty()) {
                    e.freq = t.freq;
                    e.to = t.to;
                    addEvent(e, messages);
                }
                for (double pitch : hit.pitches) {
                    e.freq = pitch;
                    addEvent(e, messages);
                }
            }
        }
    }

    void finishRecipe() {
        if (recipe_.events.empty() && errors_.empty())
            errors_.push_back({file_, 0, "the recipe makes no sound"});
        if (soundSeconds_ > kMaxSoundSeconds)
            errors_.push_back({file_, 0,
                               "the sounds add up to more than " +
                                   std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s"});
    }

    std::string file_;
    SoundRecipe recipe_;
    std::vector<RecipeError> errors_;
    std::map<std::string, Track> tracks_;
    // Used when there is no tempo line: four beats at 120 make a bar of 2 s.
    double tempo_ = 120, beatsPerBar_ = 4;
    // Stays 0 until the loop line; parseBar() refuses to run before that, so parseBars() sees a
    // real limit.
    int bars_ = 0;
    double soundSeconds_ = 0;
    bool tooMany_ = false;
};

}  // namespace

std::string RecipeError::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// Joins the errors with newlines, so one status carries the whole list.
Status RecipeParse::status() const {
    if (errors.empty()) return Status::success();
    std::string all;
    for (const RecipeError& e : errors) all += (all.empty() ? "" : "\n") + e.text();
    return Status::invalid(std::move(all));
}

// Takes a capital letter, an optional '#' or 'b' and an octave from 0 to 9, as in `A4` or `Bb3`.
// Anything else, lower-case letters included, gives no value.
std::optional<double> noteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // May leave the range 0 to 11 after an accidental, which carries the note into the next
    // octave: Cb4 becomes 60 - 1 = 59, the same as B3.
    int semitone = semitones[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    const std::string_view octaveText = name.substr(i);
    int octave = 0;
    auto [ptr, ec] = std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
    // from_chars() accepts a minus sign and stops at the first odd character, so the sign of the
    // octave and the end of the text are both tested.
    if (octaveText.empty() || ec != std::errc() || ptr != octaveText.data() + octaveText.size() ||
        octave < 0 || octave > 9)
        return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// `file` only labels the error messages, while `name` becomes the recipe's name.
RecipeParse parseSoundRecipe(std::string_view text, std::string_view file, std::string name) {
    return Parser(file, std::move(name)).run(text);
}

RecipeParse loadSoundRecipe(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are; a '\r' before the newline counts as white space in
    // splitTokens(), so it does no harm.
    std::ifstream in(path, std::ios::binary);
    const std::string file = path.filename().string();
    if (!in) {
        RecipeParse failed;
        failed.errors.push_back({file, 0, "couldn't be read"});
        return failed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The name without its extension names the sound: `hit.txt` makes `hit`.
    return parseSoundRecipe(text.str(), file, path.stem().string());
}

}  // namespace engine
