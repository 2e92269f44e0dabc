// The command line: what a typo or an empty value must not turn into.
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"
#include "support/TempDir.h"

using namespace glimmer;

namespace {

// Calls parseOptions directly on made-up command lines and checks the reason for a refusal or the
// values taken. parse() puts the program name first, as argv[0], so `--level 0` arrives as three
// arguments. The pointers in `argv` point into its own copy of `args`, which lives until it
// returns; the error text is copied out.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "glimmerdrop");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const engine::Status parsed = parseOptions(static_cast<int>(argv.size()), argv.data(), o);
    error = parsed.error;
    return parsed.ok();
}

}  // namespace

TEST(Options, BadValuesAreRefusedWithAReason) {
    testsupport::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // 99999999999 is above 2147483647, the most a 32-bit int holds. Where only the option's name
    // is expected, the rest of the message is free to change.
    for (const Case& c : {Case{{"--data-dir", ""}, "--data-dir needs a folder name"},
                          {{"--headless", "--script", dir.str()}, "is a folder"},
                          {{"--headless", "--script", ""}, "--script needs a file name"},
                          {{"--headless", "--script", dir.str() + "/none"}, "cannot read"},
                          {{"--level", "0"}, "--level"},
                          {{"--level", "99999999999"}, "--level"},
                          {{"--seed", "-1"}, "--seed"},
                          {{"--size", "1e9x10"}, "--size"}}) {
        SCOPED_TRACE(c.args.back());
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Options, AScriptFileStandardInputAndADataFolderAreTaken) {
    testsupport::TempDir dir;
    const std::string script = dir.str() + "/s.txt";
    // Creates an empty file, since a script that cannot be read is refused.
    std::fclose(std::fopen(script.c_str(), "w"));
    for (const std::string& name : {script, std::string("-")}) {
        Options o;
        std::string error;
        ASSERT_TRUE(parse({"--headless", "--script", name, "--data-dir", dir.str()}, o, error)) << error;
        EXPECT_EQ(o.script, name);
        EXPECT_EQ(o.dataDir, dir.str());
    }
}
