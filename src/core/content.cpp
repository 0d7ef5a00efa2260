/*
 * Locates the data folder and turns a content JSON file into a checked Content. load reads the
 * file and hands its text to parse, which fills a local Content section by section and returns it
 * only when every check has passed, so a caller never receives a half-filled one. The first
 * failure ends parsing with its message in error. Neither function installs the result:
 * Content::set does that, copying it into the single instance that get returns.
 */
#include "core/content.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/text_file.h"

namespace rs {

namespace {
// Default-constructed until set runs, with empty price and reward lists, so set must come before
// code that indexes them.
Content g_content;

bool readRewards(const nlohmann::json& root, const char* mode, std::vector<int>& out, std::string& error) {
    std::string where = std::string(mode) + ".coinRewards";
    if (!root.contains(mode) || !root[mode].is_object() || !root[mode].contains("coinRewards")) {
        error = "content value missing: " + where;
        return false;
    }
    const auto& arr = root[mode]["coinRewards"];
    // Sixteen entries because the level number is the index: levels 1 to 15 use entries 1 to 15.
    if (!arr.is_array() || arr.size() != 16) {
        error = "content value mistyped: " + where + " must be a list of 16 whole numbers (entry 0 unused)";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < arr.size(); ++i) {
        // The range is tested as long long so that an oversized number is refused instead of being
        // cut to an int that looks valid.
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < 0 || arr[i].get<long long>() > 1000000) {
            error =
                "content value mistyped: " + where + "[" + std::to_string(i) + "] must be a whole number 0 to 1000000";
            return false;
        }
        out.push_back(arr[i].get<int>());
    }
    return true;
}
// A list of `count` whole numbers in [lo, hi], each above the one before when `rising`.
bool readInts(const nlohmann::json& root, const std::string& where, size_t count, int lo, int hi, bool rising,
              std::vector<int>& out, std::string& error) {
    const nlohmann::json* v = &root;
    std::string part, rest = where;
    // Walks the dotted path: for "shop.gunPrices" the loop steps v into "shop" and leaves rest as
    // "gunPrices", the key looked up below. An absent part ends the walk early.
    for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1)) {
        part = rest.substr(0, dot);
        if (!v->contains(part)) break;
        v = &(*v)[part];
    }
    if (!v->is_object() || !v->contains(rest)) {
        error = "content value missing: " + where;
        return false;
    }
    const auto& arr = (*v)[rest];
    if (!arr.is_array() || arr.size() != count) {
        error = "content value mistyped: " + where + " must be a list of " + std::to_string(count) + " whole numbers";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < arr.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < lo || arr[i].get<long long>() > hi) {
            error = "content value mistyped: " + at + " must be a whole number " + std::to_string(lo) + " to " +
                    std::to_string(hi);
            return false;
        }
        int n = arr[i].get<int>();
        // Equal neighbours fail too: 500, 500 is refused, 500, 501 passes.
        if (rising && !out.empty() && n <= out.back()) {
            error = "content value mistyped: " + at + " must be above the price before it";
            return false;
        }
        out.push_back(n);
    }
    return true;
}

// Takes obj of any JSON type, null included, and treats an empty text like a missing one.
bool readString(const nlohmann::json& obj, const std::string& where, const char* key, std::string& out,
                std::string& error) {
    if (!obj.is_object() || !obj.contains(key) || !obj[key].is_string() || obj[key].get<std::string>().empty()) {
        error = "content value missing: " + where + "." + key + " (a text)";
        return false;
    }
    out = obj[key].get<std::string>();
    return true;
}
}  // namespace

std::string dataDirFor(const char* env, const std::string& exe) {
    namespace fs = std::filesystem;
    // An empty variable counts as unset; a set one is returned without looking for content.json in
    // it.
    if (env && env[0]) return env;
    const fs::path dir = fs::path(exe).parent_path();
    // Resolves ".." by text alone, without touching the disk: /usr/bin/../share/ringshot becomes
    // /usr/share/ringshot.
    const fs::path installed = (dir / RINGSHOT_DATA_FROM_BIN).lexically_normal();
    for (const fs::path& p : {installed, dir / "data"}) {
        // The error_code overload makes a folder that cannot be examined count as no match instead
        // of throwing.
        std::error_code ec;
        if (fs::is_regular_file(p / "content.json", ec)) return p.string();
    }
    // Neither: the start-up error then names where an installed game keeps its data.
    return installed.string();
}

std::string dataDir() {
    // The link is read once per process, while RINGSHOT_DATA is looked up on every call.
    static const std::string exe = [] {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.string();
    }();
    return dataDirFor(std::getenv("RINGSHOT_DATA"), exe);
}

std::string Content::defaultPath() { return dataDir() + "/content.json"; }

std::optional<Content> Content::parse(const std::string& text, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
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
    // The order of guns gives the index: Carbine's size lands in magazineSizes[2].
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
        c.magazineSizes[static_cast<size_t>(g)] = m[guns[g]].get<int>();
    }
    // Three prices for four guns: the Revolver has none, so CQ16 is entry 0.
    if (!readInts(root, "shop.gunPrices", 3, 1, 100000000, true, c.gunPrices, error)) return std::nullopt;
    if (!readInts(root, "shop.cannonPrices", 19, 1, 100000000, true, c.cannonPrices, error)) return std::nullopt;
    if (!root.contains("loading") || !root["loading"].is_object() || !root["loading"].contains("fillbarSpeed")) {
        error = "content value missing: loading.fillbarSpeed";
        return std::nullopt;
    }
    const auto& speed = root["loading"]["fillbarSpeed"];
    if (!speed.is_number() || speed.get<double>() < 0.1 || speed.get<double>() > 60) {
        error = "content value mistyped: loading.fillbarSpeed must be seconds, 0.1 to 60";
        return std::nullopt;
    }
    c.fillbarSpeed = speed.get<float>();
    // A file without links yields null here, which readString refuses, so the message names
    // links.storeUrl.
    const nlohmann::json links = root.contains("links") ? root["links"] : nlohmann::json();
    if (!readString(links, "links", "storeUrl", c.storeUrl, error) ||
        !readString(links, "links", "packageId", c.packageId, error) ||
        !readString(links, "links", "developerId", c.developerId, error))
        return std::nullopt;
    if (!readAdsConfig(root, c.ads, error)) return std::nullopt;
    return c;
}

std::optional<Content> Content::load(const std::string& path, std::string& error) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        error = "content file not found: " + path;
        return std::nullopt;
    }
    auto c = parse(*text, error);
    if (!c) error += " (in " + path + ")";
    return c;
}

// Returns a reference to the shared instance, so a later set changes what its holders see.
const Content& Content::get() { return g_content; }
void Content::set(const Content& c) { g_content = c; }

}  // namespace rs
