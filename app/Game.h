#pragma once
namespace glimmer {
/// Parses the command line, runs the game or the driver, returns the process status.
int runGame(int argc, char** argv);
}  // namespace glimmer
