// docs/headless.md is the script language's reference: every command and condition the runner
// knows has its row or its entry there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "headless/runner.h"

namespace rs {
namespace {

std::string readDoc() {
    std::ifstream in(std::string(RINGSHOT_DATA_DIR) + "/../docs/headless.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A name as the doc writes it: in code quotes, followed by its words or the closing quote.
bool names(const std::string& text, const std::string& name) {
    return text.find("`" + name + " ") != std::string::npos || text.find("`" + name + "`") != std::string::npos;
}

TEST(ScriptDoc, NamesEveryCommandAndCondition) {
    std::string doc = readDoc();
    ASSERT_FALSE(doc.empty()) << "docs/headless.md not found";
    std::string commandRows, expectRow;
    std::istringstream lines(doc);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("| `expect ", 0) == 0)
            expectRow = l;
        else if (l.rfind("| `", 0) == 0)
            commandRows += l + "\n";
    }
    ASSERT_FALSE(expectRow.empty()) << "no `expect ...` row in docs/headless.md";
    for (const auto& c : Runner::commands()) {
        if (std::string(c.name) == "expect") continue;  // its row is the conditions'
        EXPECT_TRUE(names(commandRows, c.name)) << "docs/headless.md has no row for the command " << c.name;
    }
    for (const auto& c : Runner::conditions())
        EXPECT_TRUE(names(expectRow, c.name)) << "docs/headless.md's expect row lacks the condition " << c.name;
}

}  // namespace
}  // namespace rs
