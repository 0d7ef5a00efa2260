// Values the scenes are built with, read once from data/content.json and checked.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ads_config.h"

namespace rs {

struct Content {
    // Coin reward per level, indexed by level number (entry 0 unused).
    std::vector<int> rangeCoinRewards;
    std::vector<int> tournamentCoinRewards;
    // Rounds each gun is configured with, by gun number (Revolver, CQ16, Carbine, Sniper).
    std::array<int, 4> magazineSizes{};

    // Gun shop prices in coins: CQ16, Carbine, Sniper.
    std::vector<int> gunPrices;
    // Cannon shop prices in gems: cannon k (1 to 19) costs entry k - 1.
    std::vector<int> cannonPrices;
    // Seconds of real time the first loading screen's bar takes to fill.
    float fillbarSpeed = 3.f;
    // Store pages the menu's rate-us and more-games buttons open.
    std::string storeUrl, packageId, developerId;
    // The ad controller's units and switches.
    AdsConfig ads;

    // Loads and checks; on failure returns nothing and sets `error` to a message naming the value.
    static std::optional<Content> load(const std::string& path, std::string& error);
    static std::optional<Content> parse(const std::string& json, std::string& error);
    static std::string defaultPath();

    // The content of this run (set once at start; tests may set their own).
    static const Content& get();
    static void set(const Content& c);
};

// The game's data folder: $RINGSHOT_DATA when set, else where the install puts it relative to the
// binary (<prefix>/bin/../share/ringshot), else data/ beside the binary (the build tree's link to
// the repository's data/). No path is compiled in.
std::string dataDir();
// The same choice for a value of $RINGSHOT_DATA (null when unset) and the binary's path.
std::string dataDirFor(const char* env, const std::string& exe);

}  // namespace rs
