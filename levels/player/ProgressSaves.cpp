#include "levels/player/ProgressSaves.h"

#include "levels/levelfile/FileUtils.h"
#include "platform/services/Share.h"
#include "platform/store/Preferences.h"

namespace glimmer {

bool saveProgress(SaveMoment moment) {
    // Both logged by the store and the file themselves; a held-back preference file is no news here.
    const engine::Status prefs = engine::preferences().save();
    const engine::Status levels = FileUtils::retryPendingSave();
    static bool heldBackShown = false;  // once a run
    const bool heldBack = engine::preferences().heldBack() || FileUtils::anyHeldBack();
    if (!levels.ok() && moment != SaveMoment::Exit) {
        engine::showToast(kProgressNotSavedText);
    } else if (heldBack && !heldBackShown && moment != SaveMoment::Exit) {
        heldBackShown = true;
        engine::showToast(kProgressNotKeptText);
    }
    return (prefs.ok() || engine::preferences().heldBack()) && levels.ok();
}

}  // namespace glimmer
