#pragma once
#include "platform/core/AppIdentity.h"

namespace glimmer {
/// What the engine is told of the game: its name, setting prefix, data folder and assets.
engine::AppIdentity gameIdentity();
/// Parses the command line, runs the game or the driver, returns the process status.
int runGame(int argc, char** argv);
}
