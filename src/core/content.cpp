#include "core/content.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rs {

namespace {
Content g_content;

bool readRewards(const nlohmann::json& root, const char* mode, std::vector<int>& out, std::string& error) {
    std::string where = std::string(mode) + ".coinRewards";
    if (!root.contains(mode) || !root[mode].is_object() || !root[mode].contains("coinRewards")) {
        error = "content value missing: " + where;
        return false;
    }
    const auto& arr = root[mode]["coinRewards"];
    if (!arr.is_array() || arr.size() != 16) {
        error = "content value mistyped: " + where + " must be a list of 16 whole numbers (entry 0 unused)";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < 0 || arr[i].get<long long>() > 1000000) {
            error = "content value mistyped: " + where + "[" + std::to_string(i) + "] must be a whole number 0 to 1000000";
            return false;
        }
        out.push_back(arr[i].get<int>());
    }
    return true;
}
}  // namespace

std::string dataDir() {
    if (const char* d = std::getenv("RINGSHOT_DATA")) return d;
    return RINGSHOT_DATA_DIR;
}

std::string Content::defaultPath() { return dataDir() + "/content.json"; }

std::optional<Content> Content::parse(const std::string& text, std::string& error) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "content file is not a JSON object";
        return std::nullopt;
    }
    Content c;
    if (!readRewards(root, "range", c.rangeCoinRewards, error)) return std::nullopt;
    if (!readRewards(root, "tournament", c.tournamentCoinRewards, error)) return std::nullopt;
    static const char* guns[4] = {"Revolver", "CQ16", "Carbine", "Sniper"};
    if (!root.contains("magazineSizes") || !root["magazineSizes"].is_object()) {
        error = "content value missing: magazineSizes";
        return std::nullopt;
    }
    for (int g = 0; g < 4; ++g) {
        const auto& m = root["magazineSizes"];
        std::string where = std::string("magazineSizes.") + guns[g];
        if (!m.contains(guns[g])) {
            error = "content value missing: " + where;
            return std::nullopt;
        }
        if (!m[guns[g]].is_number_integer() || m[guns[g]].get<long long>() < 1 || m[guns[g]].get<long long>() > 200) {
            error = "content value mistyped: " + where + " must be a whole number 1 to 200";
            return std::nullopt;
        }
        c.magazineSizes[g] = m[guns[g]].get<int>();
    }
    return c;
}

std::optional<Content> Content::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "content file not found: " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto c = parse(ss.str(), error);
    if (!c) error += " (in " + path + ")";
    return c;
}

const Content& Content::get() { return g_content; }
void Content::set(const Content& c) { g_content = c; }

}  // namespace rs
