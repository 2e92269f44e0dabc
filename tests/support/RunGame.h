#pragma once
// Runs the built game binary (GLIMMERDROP_BIN) with a script on standard input and collects what it
// printed and its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// The lines of a program's output.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// `args` go after --headless --script -; `workDir` holds the script and the captured streams.
inline GameRun runGame(const std::string& script, const std::vector<std::string>& args,
                       const std::string& workDir) {
    const char* bin = std::getenv("GLIMMERDROP_BIN");
    GameRun run;
    if (!bin) return run;
    { std::ofstream(workDir + "/script.txt") << script; }
    std::string cmd = shellQuote(bin) + " --headless --script -";
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " < " + shellQuote(workDir + "/script.txt") + " > " + shellQuote(workDir + "/out.txt") + " 2> " +
           shellQuote(workDir + "/err.txt");
    const int raw = std::system(cmd.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(workDir + "/out.txt");
    run.err = readFile(workDir + "/err.txt");
    return run;
}

}  // namespace testsupport
