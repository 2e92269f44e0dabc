#include "app/Game.h"
namespace glimmer {
int runGame(int, char**) { return 0; }
}
