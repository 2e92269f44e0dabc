/*
 * Loads and saves the level list, with recovery when the disk or the file fails. A save encodes
 * the list, replaces the file and then refreshes its backup copy; a load decodes the file and
 * falls back on that copy when the file is missing or damaged. Both paths share one Session for
 * the whole process: load marks files that must not be overwritten, and every write checks that
 * mark first. A failed save waits in the same Session until a retry or a newer save of the same
 * path succeeds.
 */
#include "levels/levelfile/FileUtils.h"

#include <optional>
#include <set>
#include <vector>

#include "levels/levelfile/MapListCodec.h"
#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/MoveAside.h"

namespace glimmer {
namespace {

struct Session {
    std::set<std::string> heldBack;    // files left in place at load: never written this run
    // There is one slot: a later failed save replaces the one waiting here, whatever its path.
    std::optional<FileUtils> pending;  // the last save that failed, to try again
};

Session& session() {
    static Session s;
    return s;
}

// After the file, its last good copy: a save that reached the disk is kept beside it, so a level file
// deleted or replaced while the game runs can be put back from it. A copy that cannot be written costs
// nothing but the copy.
void keepLastGoodCopy(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Remembers the copy whose failure was logged last, so a copy that fails at every save is
    // reported once and does not fill the log.
    static std::string failedFor;
    const std::string copy = lastGoodCopyPath(path);
    if (engine::Status kept = engine::writeFileAtomically(copy, bytes); !kept.ok() && failedFor != copy) {
        failedFor = copy;
        engine::logWarning("cannot keep the level file's last good copy " + copy + " (" + kept.error + ")");
    }
}

// Save and retryPendingSave both write through here, so neither can get past the held-back check.
engine::Status write(const FileUtils& file) {
    if (FileUtils::heldBack(file.path)) {
        return engine::Status::unavailable("the level file " + file.path +
                                           " could not be read at start-up and is not saved over this time");
    }
    const std::vector<std::uint8_t> bytes = encodeMapList(file.Maps);
    engine::Status written = engine::writeFileAtomically(file.path, bytes);
    // The copy follows only a successful write, so it never holds a list that the level file did
    // not receive first.
    if (written.ok()) keepLastGoodCopy(file.path, bytes);
    return written;
}

// The list of the last good copy, written back over the missing or damaged file; nothing when there is
// no usable copy. `what` says what became of the file, for the log.
std::optional<MapList> restoreLastGoodCopy(const std::string& path, const std::string& what) {
    const std::string copy = lastGoodCopyPath(path);
    engine::Result<std::vector<std::uint8_t>> bytes = engine::readWholeFile(copy, kMaxLevelFileBytes);
    if (!bytes.ok()) {
        // A missing copy is normal before the first save and is not logged; any other read failure
        // is.
        if (!bytes.is(engine::Failure::Missing))
            engine::logWarning("the level file's last good copy " + copy + " cannot be read either (" +
                               bytes.error() + ")");
        return std::nullopt;
    }
    // The copy is decoded before it is written back, so a damaged copy never becomes the level
    // file.
    engine::Result<MapList> decoded = decodeMapList(bytes.value());
    if (!decoded.ok()) {
        engine::logWarning("the level file's last good copy " + copy + " is damaged too (" + decoded.error() +
                           ")");
        return std::nullopt;
    }
    // The copy's own bytes are written, not a new encoding. If this fails, the decoded list is
    // still returned and the game plays on from memory.
    engine::Status restored = engine::writeFileAtomically(path, bytes.value());
    engine::logWarning(
        "the level file " + path + " " + what + "; played on from its last good copy " + copy +
        (restored.ok() ? ", which is now the level file again"
                       : " (it could not be written back: " + restored.error + "; the next save writes it)"));
    return std::move(decoded).value();
}

}  // namespace

std::string levelFilePath(const std::string& dataFolder) {
    return dataFolder + "/DataFile/MapData.dat";
}

std::string lastGoodCopyPath(const std::string& levelFile) {
    return levelFile + ".bak";
}

engine::Result<MapList> FileUtils::load() const {
    engine::Result<std::vector<std::uint8_t>> file = engine::readWholeFile(path, kMaxLevelFileBytes);
    if (file.is(engine::Failure::Missing)) {
        if (std::optional<MapList> kept = restoreLastGoodCopy(path, "is missing")) return std::move(*kept);
        return file.status();
    }
    engine::Status damage;
    if (file.ok()) {
        engine::Result<MapList> decoded = decodeMapList(file.value());
        if (decoded.ok()) return decoded;
        damage = decoded.status();
    } else if (file.is(engine::Failure::Damaged)) {
        damage = file.status();
    } else {
        // The file exists but its contents are unknown, so it may still hold good progress.
        // Holding it back keeps later saves from replacing it.
        session().heldBack.insert(path);
        engine::logWarning("cannot read the level file (" + file.error() +
                           "); left it in place and will not save over it this time");
        return file.status();
    }

    // The damaged file must be moved before the copy is restored, because the restore writes to
    // the same path and would otherwise destroy it.
    engine::Result<std::string> moved = engine::moveAside(path, "unreadable");
    if (!moved.ok()) {
        session().heldBack.insert(path);
        engine::logWarning("the level file " + path + " is damaged (" + damage.error +
                           ") and could not be moved aside (" + moved.error() +
                           "); left it in place and will not save over it this time");
        // Unavailable, not Damaged: a caller answers Damaged by making a new level file, which
        // must not happen while the old one still lies at this path.
        return engine::Status::unavailable(damage.error + "; " + moved.error());
    }
    if (std::optional<MapList> kept =
            restoreLastGoodCopy(path, "is damaged (" + damage.error + ") and was moved to " + moved.value()))
        return std::move(*kept);
    engine::logWarning("the level file " + path + " is damaged (" + damage.error + "); moved it to " +
                       moved.value() + " so the levels can be made anew");
    return damage;
}

engine::Status FileUtils::Save() const {
    engine::Status status = write(*this);
    if (status.ok()) {
        // A pending save of this path is older than what was just written; retrying it later would
        // bring back the older list. A pending save of another path stays.
        if (session().pending && session().pending->path == path) session().pending.reset();  // superseded
        return status;
    }
    // Both tests are needed: an Unavailable that comes from the disk, with the file not held back,
    // still has to be kept for a retry.
    if (status.is(engine::Failure::Unavailable) && heldBack(path)) {
        engine::logWarning("not saving the level file: " + status.error);
        return status;
    }
    session().pending = *this;
    engine::logWarning("cannot save the level file (" + status.error +
                       "); the previous one is kept and the save will be tried again");
    return status;
}

engine::Status FileUtils::retryPendingSave() {
    if (!session().pending) return engine::Status::success();
    engine::Status status = write(*session().pending);
    if (status.ok()) {
        engine::log("the level file was saved on a later try");
        // Cleared only after the write, which works on the pending list itself. On failure the
        // list stays for the next try.
        session().pending.reset();
        return status;
    }
    engine::logWarning("still cannot save the level file (" + status.error + "); it will be tried again");
    return status;
}

bool FileUtils::hasPendingSave() {
    return session().pending.has_value();
}

// The pointer leads into the session's own list and is valid only until that save is replaced,
// succeeds or is reset, so callers copy the list if they keep it.
const MapList* FileUtils::pendingList(const std::string& path) {
    return session().pending && session().pending->path == path ? &session().pending->Maps : nullptr;
}

bool FileUtils::heldBack(const std::string& path) {
    return session().heldBack.count(path) > 0;
}

bool FileUtils::anyHeldBack() {
    return !session().heldBack.empty();
}

void FileUtils::resetSession() {
    session() = Session{};
}

}  // namespace glimmer
