#include "levels/levelfile/FileUtils.h"

#include <optional>
#include <set>

#include "levels/levelfile/MapListCodec.h"
#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/MoveAside.h"

namespace glimmer {
namespace {

struct Session {
    std::set<std::string> heldBack;    // files left in place at load: never written this run
    std::optional<FileUtils> pending;  // the last save that failed, to try again
};

Session& session() {
    static Session s;
    return s;
}

engine::Status write(const FileUtils& file) {
    if (FileUtils::heldBack(file.path)) {
        return engine::Status::unavailable("the level file " + file.path +
                                           " could not be read at start-up and is not saved over this time");
    }
    return engine::writeFileAtomically(file.path, encodeMapList(file.Maps));
}

}  // namespace

std::string levelFilePath(const std::string& dataFolder) {
    return dataFolder + "/DataFile/MapData.dat";
}

engine::Result<MapList> FileUtils::load() const {
    engine::Result<std::vector<std::uint8_t>> file = engine::readWholeFile(path, kMaxLevelFileBytes);
    if (file.is(engine::Failure::Missing)) return file.status();
    engine::Status damage;
    if (file.ok()) {
        engine::Result<MapList> decoded = decodeMapList(file.value());
        if (decoded.ok()) return decoded;
        damage = decoded.status();
    } else if (file.is(engine::Failure::Damaged)) {
        damage = file.status();
    } else {
        session().heldBack.insert(path);
        engine::logWarning("cannot read the level file (" + file.error() +
                           "); left it in place and will not save over it this time");
        return file.status();
    }

    engine::Result<std::string> moved = engine::moveAside(path, "unreadable");
    if (!moved.ok()) {
        session().heldBack.insert(path);
        engine::logWarning("the level file " + path + " is damaged (" + damage.error +
                           ") and could not be moved aside (" + moved.error() +
                           "); left it in place and will not save over it this time");
        return engine::Status::unavailable(damage.error + "; " + moved.error());
    }
    engine::logWarning("the level file " + path + " is damaged (" + damage.error + "); moved it to " +
                       moved.value() + " so the levels can be made anew");
    return damage;
}

engine::Status FileUtils::Save() const {
    engine::Status status = write(*this);
    if (status.ok()) {
        if (session().pending && session().pending->path == path) session().pending.reset();  // superseded
        return status;
    }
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
        session().pending.reset();
        return status;
    }
    engine::logWarning("still cannot save the level file (" + status.error + "); it will be tried again");
    return status;
}

bool FileUtils::hasPendingSave() {
    return session().pending.has_value();
}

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
