// Mistyped stand parts in the cannon content are refused with a message naming them: none throws
// out of the parser (a mass given as a list stopped the game with an uncaught exception).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cannon/cannon_levels.h"
#include "core/content.h"

namespace rs {
namespace {

TEST(CannonContent, MistypedStandPartsAreRefusedByName) {
    std::ifstream in(dataDir() + "/cannon.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json base = nlohmann::json::parse(text.str());
    std::string error;
    ASSERT_TRUE(CannonLevels::parse(base.dump(), error)) << error;

    struct Case {
        const char* field;
        nlohmann::json value;
        const char* named;
    };
    const Case cases[] = {
        {"mass", nlohmann::json::array({1}), "stands[0].parts[0].mass"},
        {"mass", -1, "stands[0].parts[0].mass"},
        {"yaw", "left", "stands[0].parts[0].yaw"},
        {"yaw", 1e300, "stands[0].parts[0].yaw"},
        {"n", 2.5, "stands[0].parts[0] repeats"},
        {"n", "3", "stands[0].parts[0] repeats"},
        {"at", nlohmann::json::array({1e300, 0, 0}), "stands[0].parts[0].at"},
        {"size", nlohmann::json::array({1, "x", 1}), "stands[0].parts[0].size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        nlohmann::json j = base;
        j["stands"][0]["parts"][0][c.field] = c.value;
        error.clear();
        EXPECT_FALSE(CannonLevels::parse(j.dump(), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rs
