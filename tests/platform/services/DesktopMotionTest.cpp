// The desktop's animation setting, read from a settings file of our own through GIO's keyfile backend.
// GIO settles its backend and schemas once a process, so each case runs in a child of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/DesktopMotion.h"
#include "support/TempDir.h"

namespace {

// 1: less motion, 0: motion, 2: the desktop does not say; in a child with its settings in `config`.
int readInChild(const std::string& config, const char* schemaDir) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
        if (schemaDir) {
            ::setenv("GSETTINGS_SCHEMA_DIR", schemaDir, 1);
            ::setenv("XDG_DATA_DIRS", schemaDir, 1);
        }
        const std::optional<bool> less = engine::desktopWantsLessMotion();
        ::_exit(less ? (*less ? 1 : 0) : 2);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(DesktopMotion, GnomesAnimationSettingIsReadAndNoSchemaSaysNothing) {
    if (!std::filesystem::exists("/usr/share/glib-2.0/schemas/org.gnome.desktop.interface.gschema.xml"))
        GTEST_SKIP() << "the desktop's interface schema is not installed here";
    testsupport::TempDir home;
    const std::filesystem::path file = std::filesystem::path(home.str()) / "glib-2.0/settings/keyfile";
    std::filesystem::create_directories(file.parent_path());
    struct Case {
        const char* keyfile;
        const char* schemaDir;
        int want;
    };
    testsupport::TempDir noSchemas;
    const std::string noSchemaDir = noSchemas.str();  // str() is a copy: keep it alive for c_str()
    for (Case c : {Case{"[org/gnome/desktop/interface]\nenable-animations=false\n", nullptr, 1},
                   {"[org/gnome/desktop/interface]\nenable-animations=true\n", nullptr, 0},
                   {"", nullptr, 0},  // nothing set: the schema's default, animations on
                   {"[org/gnome/desktop/interface]\nenable-animations=false\n", noSchemaDir.c_str(), 2}}) {
        SCOPED_TRACE(std::string(c.keyfile) + (c.schemaDir ? " without schemas" : ""));
        std::ofstream(file) << c.keyfile;
        EXPECT_EQ(readInChild(home.str(), c.schemaDir), c.want);
    }
}
