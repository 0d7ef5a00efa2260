// Where the game looks for its data: $RINGSHOT_DATA, else the installed share/ringshot beside the
// binary's prefix, else data/ beside the binary (the build tree), from a scratch tree of each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/content.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, ChoosesTheEnvironmentThenTheInstallThenTheBuildTree) {
    const fs::path root = fs::temp_directory_path() / ("ringshot-data-dir-" + std::to_string(getpid()));
    fs::remove_all(root);
    auto dataAt = [&](const fs::path& dir) {
        fs::create_directories(root / dir);
        std::ofstream(root / dir / "content.json") << "{}";
        return (root / dir).string();
    };
    const std::string installed = dataAt("prefix/share/ringshot");
    const std::string built = dataAt("build/data");
    dataAt("both/share/ringshot");
    dataAt("both/bin/data");
    fs::create_directories(root / "empty/bin");
    // A data/ folder without content.json is not taken for the data.
    fs::create_directories(root / "hollow/bin/data");

    struct Case {
        const char* env;
        fs::path exe;
        std::string expected;
    } const cases[] = {
        {"/elsewhere", root / "prefix/bin/ringshot", "/elsewhere"},
        {"", root / "prefix/bin/ringshot", installed},
        {nullptr, root / "prefix/games/ringshot", installed},
        {nullptr, root / "build/ringshot", built},
        {nullptr, root / "both/bin/ringshot", (root / "both/share/ringshot").string()},
        // Nothing found: the error names where an installed game keeps it.
        {nullptr, root / "empty/bin/ringshot", (root / "empty/share/ringshot").string()},
        {nullptr, root / "hollow/bin/ringshot", (root / "hollow/share/ringshot").string()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataDirFor(c.env, c.exe.string()), c.expected) << (c.env ? c.env : "(unset)") << " " << c.exe;
    fs::remove_all(root);
}

}  // namespace
}  // namespace rs
