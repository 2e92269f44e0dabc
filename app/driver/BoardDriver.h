#pragma once
// The board's part of the script driver: dragging across pieces by grid place, dressing a piece, choosing
// the theme, and the dump fields of the play state, the board, the chain and the lines.
#include "platform/driver/ScriptDriver.h"

namespace glimmer {

/// Adds `drag C,R ...`, `set-piece C R TYPE KIND`, `theme N` and the dump fields "global", "board",
/// "chain" and "lines".
void addBoardDriver(engine::ScriptDriver& driver);

}  // namespace glimmer
