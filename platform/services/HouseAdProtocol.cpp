// What the house networks say to the ad server: the request address and the answer read from it.
#include <nlohmann/json.hpp>

#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Http.h"
#include "platform/services/Settings.h"

namespace engine {

HouseAdAnswer parseHouseAdAnswer(std::string_view text) {
    HouseAdAnswer a;
    // Exceptions are switched off here, so malformed text comes back as a discarded value and is
    // reported through error like other bad answers.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        a.error = "the ad server's answer is not a JSON object";
        return a;
    }
    // Only an explicit boolean false means no fill. A missing field, or one of another type such
    // as 0, goes on to the picture check.
    if (j.contains("fill") && j["fill"].is_boolean() && !j["fill"].get<bool>()) {
        a.error = "no fill";
        return a;
    }
    // The type is tested before the value is taken, because get throws on a mismatch.
    if (!j.contains("image") || !j["image"].is_string() ||
        !isDownloadableAddress(j["image"].get<std::string>())) {
        a.error = "the ad server's answer names no http or https picture";
        return a;
    }
    a.image = j["image"].get<std::string>();
    if (j.contains("link") && j["link"].is_string()) a.link = j["link"].get<std::string>();
    if (j.contains("seconds") && j["seconds"].is_number()) {
        const double s = j["seconds"].get<double>();
        // clamp would pass a NaN through, hence the finite test first. 0.2 becomes 1 and 300
        // becomes 60; a missing or non-numeric value leaves the default.
        if (std::isfinite(s)) a.seconds = static_cast<float>(std::clamp(s, 1.0, 60.0));
    }
    if (j.contains("reward") && j["reward"].is_object()) {
        const auto& r = j["reward"];
        if (r.contains("amount") && r["amount"].is_number()) {
            const double v = r["amount"].get<double>();
            if (std::isfinite(v)) a.rewardAmount = v;
        }
        if (r.contains("type") && r["type"].is_string())
            a.rewardType = r["type"].get<std::string>().substr(0, 64);
    }
    a.fill = true;
    return a;
}

namespace {

// Works byte by byte: "a b&c" becomes "a%20b%26c". The unsigned char keeps bytes from 0x80 up
// valid for isalnum and two hex digits long.
std::string percentEncode(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

std::string houseAdRequestUrl(const std::string& server, std::string_view format, const std::string& unit,
                              const AdRequest& request) {
    // Trailing slashes go, so the path below starts with exactly one. An empty server yields an
    // address without a scheme, which isDownloadableAddress refuses.
    std::string url = server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/ad?format=" + percentEncode(format) + "&unit=" + percentEncode(unit);
    // Keys are encoded as well as values, so an & or = inside either cannot begin another
    // parameter.
    for (const auto& [k, v] : request.extras) url += "&" + percentEncode(k) + "=" + percentEncode(v);
    return url;
}

std::string houseAdServer(std::string server) {
    return server.empty() ? setting("AD_SERVER_URL", "") : server;
}

void openHouseAdLink(const std::string& link) {
    if (!link.empty()) Application::OpenURL(link);
}

}  // namespace engine
