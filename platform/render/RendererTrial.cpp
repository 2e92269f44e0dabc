#include "platform/render/RendererTrial.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AppIdentity.h"

namespace engine {
namespace {

constexpr const char* kMagic = "renderer-trial 1";
constexpr long long kWeek = 7LL * 24 * 3600;

std::string variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

long long secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string trialFile() {
    const std::string folder = cacheFolder();
    return folder.empty() ? std::string() : folder + "/renderer-trial";
}

}  // namespace

std::string cacheFolder() {
    const AppIdentity& app = appIdentity();
    if (std::string dir = variable(app.settingPrefix + "CACHE_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_CACHE_HOME.
    if (std::string xdg = variable("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/" + app.dataFolderName;
    if (std::string home = variable("HOME"); !home.empty()) return home + "/.cache/" + app.dataFolderName;
    return {};
}

std::string formatTrial(const RendererTrial& trial, long long now) {
    std::ostringstream out;
    out << kMagic << '\n' << now << '\n' << trial.display << '\n' << (trial.software ? "software" : "accelerated")
        << '\n' << trial.note << '\n';
    return out.str();
}

std::optional<RendererTrial> parseTrial(const std::string& text, long long now, long long maxAgeSeconds) {
    std::istringstream in(text);
    std::string magic, when, display, choice, note;
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, when) || !std::getline(in, display) ||
        !std::getline(in, choice) || display.empty())
        return std::nullopt;
    std::getline(in, note);
    long long at = 0;
    try {
        std::size_t used = 0;
        at = std::stoll(when, &used);
        if (used != when.size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A trial from the future (a clock set back) is as doubtful as an old one.
    if (at > now || now - at > maxAgeSeconds) return std::nullopt;
    if (choice != "software" && choice != "accelerated") return std::nullopt;
    return RendererTrial{display, choice == "software", note};
}

std::optional<RendererTrial> keptTrial(const std::string& display) {
    const std::string path = trialFile();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    auto trial = parseTrial(text, secondsNow(), kWeek);
    if (!trial || trial->display != display) return std::nullopt;
    return trial;
}

void keepTrial(const RendererTrial& trial) {
    const std::string path = trialFile();
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return;
    // Written aside and renamed, so a reader never sees half a file.
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << formatTrial(trial, secondsNow());
        if (!out.flush()) return;
    }
    std::filesystem::rename(aside, path, error);
    if (error) std::filesystem::remove(aside, error);
}

}  // namespace engine
