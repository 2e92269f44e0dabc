// Every child the game starts gets a clean start: stdin from /dev/null, none of our descriptors, its
// arguments as given and bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/ChildProcess.h"
#include "support/ChildDescriptors.h"
#include "support/TempDir.h"

namespace {

using engine::ChildOutput;
using engine::ChildStart;

// Retries while a signal interrupts the wait. A child that exits normally gives its own status;
// one ended by a signal gives -1, so comparing with 0 fails for a crash as well as for a nonzero
// exit.
int waitFor(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ChildProcess, AChildHasOnlyTheStandardThreeWithStdinFromDevNull) {
    testsupport::TempDir dir;
    const std::string listing = dir.str() + "/fds.txt";
    // The program writes the descriptors it finds open to the listing file, so its report still
    // arrives when its output is discarded.
    const std::string program = testsupport::descriptorListingProgram(dir.str(), "lister", listing);
    // Descriptors of ours without close-on-exec, as a library might leave them: none may reach the child.
    const int leakedFile = ::dup2(::open("/dev/null", O_RDONLY), 40);
    int leakedPipe[2];
    ASSERT_EQ(::pipe(leakedPipe), 0);
    int outPipe[2];
    ASSERT_EQ(::pipe(outPipe), 0);
    struct Case {
        const char* name;
        ChildOutput output;
        bool toPipe;
    };
    for (Case c : {Case{"discarded output", ChildOutput::Discard, false},
                   {"inherited output", ChildOutput::Inherit, false},
                   {"output to a pipe", ChildOutput::Discard, true}}) {
        SCOPED_TRACE(c.name);
        ::unlink(listing.c_str());
        ChildStart start;
        start.argv = {program};
        start.searchPath = false;
        start.output = c.output;
        // -1 means no pipe is given and the output mode alone decides. In the pipe case stdout
        // goes to the write end while Discard still governs stderr, which is why descriptor 2 is
        // checked there too.
        start.stdoutTo = c.toPipe ? outPipe[1] : -1;
        auto pid = engine::startChild(start);
        ASSERT_TRUE(pid.ok()) << pid.error();
        EXPECT_EQ(waitFor(pid.value()), 0);
        const auto fds = testsupport::listedDescriptors(listing);
        // An empty list would let the loop over the descriptors pass without checking a thing, so
        // it has to end the test here.
        ASSERT_FALSE(fds.empty()) << "the stand-in did not run";
        EXPECT_EQ(fds.at(0), "/dev/null");
        for (const auto& [fd, target] : fds) EXPECT_LE(fd, 2) << fd << " -> " << target;
        // Inherited output is left out because descriptor 2 is then whatever the test runner
        // itself was given.
        if (c.output == ChildOutput::Discard) {
            EXPECT_EQ(fds.at(2), "/dev/null");
        }
    }
    ::close(leakedFile);
    for (int fd : {leakedPipe[0], leakedPipe[1], outPipe[0], outPipe[1]}) ::close(fd);
}

TEST(ChildProcess, ArgumentsPastTheirBoundsOrAMissingProgramAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        engine::Failure kind;
    };
    // Each of the twelve long arguments is exactly at the single-argument bound, which is accepted
    // by itself further down, so it is their sum that gets them refused. A program that does not
    // exist is Unavailable rather than Invalid: the request was well formed.
    const std::vector<Case> cases = {
        {"no program", {}, engine::Failure::Invalid},
        {"one argument too long",
         {"true", std::string(engine::kMaxArgumentBytes + 1, 'x')},
         engine::Failure::Invalid},
        {"all together too long", std::vector<std::string>(12, std::string(engine::kMaxArgumentBytes, 'x')),
         engine::Failure::Invalid},
        {"not there", {"/nonexistent/program"}, engine::Failure::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildStart start;
        start.argv = c.argv;
        auto pid = engine::startChild(start);
        ASSERT_FALSE(pid.ok());
        EXPECT_TRUE(pid.is(c.kind)) << pid.error();
    }
    // The bound is inclusive: kMaxArgumentBytes passes and one byte more was refused above. The
    // program ignores its argument and exits with 0.
    ChildStart fine;
    fine.argv = {"true", std::string(engine::kMaxArgumentBytes, 'x')};
    auto pid = engine::startChild(fine);
    ASSERT_TRUE(pid.ok()) << pid.error();
    EXPECT_EQ(waitFor(pid.value()), 0);
}

TEST(ChildProcess, TextsAreCutAtACharacterBoundary) {
    EXPECT_EQ(engine::cutToBytes("short", 10), "short");
    EXPECT_EQ(engine::cutToBytes("abcdef", 4), "abcd");
    // The é takes bytes 3 and 4, so a limit of 3 falls inside it and the cut moves back to 2
    // bytes. The literal is split because a hex escape would otherwise take the following c and d
    // as more digits.
    EXPECT_EQ(engine::cutToBytes("ab\xc3\xa9"
                                 "cd",
                                 3),
              "ab");                                           // é is not split
    EXPECT_EQ(engine::cutToBytes("ab\xe2\x82\xac", 4), "ab");  // nor €
    // The two letters and the three bytes of € make exactly 5, so the whole character stays and
    // just the x goes.
    EXPECT_EQ(engine::cutToBytes("ab\xe2\x82\xac"
                                 "x",
                                 5),
              "ab\xe2\x82\xac");
}

}  // namespace
