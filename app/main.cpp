/*
 * Passes the command line on to `runGame` and makes its result the exit code.
 */
#include "app/Game.h"

int main(int argc, char** argv) {
    return glimmer::runGame(argc, argv);
}
