/*
 * Loads and saves the level list at path. load sorts what it finds into an outcome: a file that
 * could not be read stays untouched, while one that is too large or does not decode is renamed by
 * moveAside, which frees the path for a new file. Save encodes the list and hands the bytes to the
 * atomic writer.
 */
#include "levels/FileUtils.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "levels/MapListCodec.h"
#include "platform/store/AtomicFile.h"
#include "platform/core/Log.h"

namespace glimmer {
namespace {

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the damaged file out of the way under a name no other file has; returns the new name or "".
std::string moveAside(const std::string& path, std::string& why) {
    const std::string base = path + ".unreadable-" + utcStamp();
    std::error_code error;
    // Files set aside within the same second share a stamp, so a number tells them apart: base,
    // then base-1, up to base-99.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // A rename could replace an existing file, so a taken name is skipped; a name that cannot
        // be checked counts as taken.
        if (std::filesystem::exists(target, error) || error) continue;
        std::filesystem::rename(path, target, error);
        if (!error) return target;
        why = error.message();
        return {};
    }
    why = "no free name beside it";
    return {};
}

}  // namespace

std::string levelFilePath(const std::string& dataFolder) { return dataFolder + "/DataFile/MapData.dat"; }

MapLoad FileUtils::load() const {
    MapLoad result;
    engine::FileContents file = engine::readWholeFile(path, kMaxLevelFileBytes);
    if (file.missing) {
        result.outcome = MapLoad::Outcome::Missing;
        result.error = file.status.error;
        return result;
    }
    std::string damage;
    if (file.status.ok()) {
        MapListDecode decoded = decodeMapList(file.bytes);
        if (decoded.ok()) {
            result.outcome = MapLoad::Outcome::Loaded;
            result.maps = std::move(decoded.maps);
            return result;
        }
        damage = decoded.error;
    } else if (file.tooLarge) {
        // An oversized file counts as damaged, like one that fails to decode. Other read errors
        // say nothing about the content, so the branch below leaves the file alone.
        damage = file.status.error;
    } else {
        result.outcome = MapLoad::Outcome::ReadError;
        result.error = file.status.error;
        engine::logWarning("cannot read the level file (" + result.error + "); left it in place");
        return result;
    }

    result.error = damage;
    std::string whyNotMoved;
    result.movedTo = moveAside(path, whyNotMoved);
    if (result.movedTo.empty()) {
        // ReadError, not MovedAside, tells the caller that the damaged file still occupies the
        // path.
        result.outcome = MapLoad::Outcome::ReadError;
        engine::logWarning("the level file " + path + " is damaged (" + damage + ") and could not be moved aside (" +
                           whyNotMoved + "); left it in place");
        return result;
    }
    result.outcome = MapLoad::Outcome::MovedAside;
    engine::logWarning("the level file " + path + " is damaged (" + damage + "); moved it to " + result.movedTo +
                       " so the levels can be made anew");
    return result;
}

engine::Status FileUtils::Save() const {
    engine::Status status = engine::writeFileAtomically(path, encodeMapList(Maps));
    if (!status.ok()) engine::logWarning("cannot save the level file (" + status.error + "); the previous one is kept");
    return status;
}

}  // namespace glimmer
