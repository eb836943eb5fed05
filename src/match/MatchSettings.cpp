#include "match/MatchSettings.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

namespace spades {

MatchSettings MatchSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::warn("settings file '{}' not readable; using default match settings", path);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    const Json j = ParseJson(text.str());
    if (j.is_discarded() || !j.is_object()) {
        spdlog::warn("settings file '{}' is not a JSON object; using default match settings", path);
        return {};
    }
    return FromJson<MatchSettings>(j);
}

}  // namespace spades
