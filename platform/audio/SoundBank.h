#pragma once
// SoundBank: the game's clips by name. At start-up it renders every recipe of a folder (one file,
// NAME.txt, per clip); a recipe with errors is logged line by line and left out, so one bad file
// costs one sound, not the game.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    /// Renders every *.txt recipe in `folder` (in name order) and adds the clips; a clip of the same
    /// name is replaced. Returns how many were added; a missing folder is logged and adds none.
    int loadFolder(const std::filesystem::path& folder);
    /// Adds or replaces a clip.
    void add(std::shared_ptr<const AudioClip> clip);

    /// The clip of that name, or nullptr (logged once per name). A scene asks for the clips it may play
    /// as it is built: each one handed out is noted for takeAskedFor().
    std::shared_ptr<const AudioClip> clip(std::string_view name);
    /// The clips any bank handed out since the last call, oldest first (the latest kAskedForKept), for
    /// the mixer to make ahead of their first play (Audio).
    static std::vector<std::weak_ptr<const AudioClip>> takeAskedFor();
    static constexpr std::size_t kAskedForKept = 256;
    bool has(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

    /// The game's own bank, loaded from the asset folder's sounds on first use; call it once at
    /// start-up so the render is not paid in the middle of a scene.
    static SoundBank& game();

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
