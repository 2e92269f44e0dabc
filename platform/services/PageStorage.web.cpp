// What the page's storage (web/storage.js) tells the game: the browser refused to keep the data folder
// (a private window, a full quota). The game plays on with its progress in memory; the player is told
// once, as on the desktop when the disk refuses a save.
#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/services/Share.h"

extern "C" EMSCRIPTEN_KEEPALIVE void engine_storage_refused() {
    engine::logWarning(
        "the browser refused to store the data folder; progress is kept while the page is open");
    engine::showToast("Progress not saved: the browser refused it.");
}
