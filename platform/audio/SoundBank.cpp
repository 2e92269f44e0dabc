/*
 * Turns recipe files into clips and hands them out by name. loadFolder() parses and renders the
 * .txt files and passes the results to add(). clip() finds a clip and notes it in one list shared
 * by all banks, which takeAskedFor() empties.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"

namespace engine {

int SoundBank::loadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code overloads end the loop on a failure, such as a missing folder, where the
    // plain ones would throw.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".txt") files.push_back(it->path());
    if (error) {
        logError("Sounds couldn't be loaded from " + folder.string() + ": " + error.message());
        return 0;
    }
    // Directory order is unspecified; sorting fixes which clip wins when two share a name: the
    // later one.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        RecipeParse parsed = loadSoundRecipe(file);
        if (const Status read = parsed.status(); !read.ok()) {
            logError("Sound recipe " + read.error);
            continue;
        }
        add(renderSound(*parsed.recipe));
        ++added;
    }
    return added;
}

void SoundBank::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

namespace {
std::vector<std::weak_ptr<const AudioClip>>& askedFor() {
    static std::vector<std::weak_ptr<const AudioClip>> clips;
    return clips;
}
}  // namespace

std::shared_ptr<const AudioClip> SoundBank::clip(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) {
        std::vector<std::weak_ptr<const AudioClip>>& asked = askedFor();
        // At the cap the oldest note makes room. Notes are weak, so they keep no clip alive, and a
        // clip asked for twice is noted twice.
        if (asked.size() >= kAskedForKept) asked.erase(asked.begin());
        asked.push_back(found->second);
        return found->second;
    }
    // emplace() tells whether the name was new, which limits the warning to the first miss.
    if (reportedMissing_.emplace(name).second)
        logWarning("Sound '" + std::string(name) + "' couldn't be found");
    return nullptr;
}

std::vector<std::weak_ptr<const AudioClip>> SoundBank::takeAskedFor() {
    return std::exchange(askedFor(), {});
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

SoundBank& SoundBank::game() {
    static SoundBank bank = [] {
        SoundBank b;
        b.loadFolder(std::filesystem::path(appIdentity().assetFolder) / "sounds");
        return b;
    }();
    return bank;
}

}  // namespace engine
