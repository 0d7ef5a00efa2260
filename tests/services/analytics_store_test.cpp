// The analytics table on a hostile machine: files that are not the game's to write, a table locked
// by another program, and the report's reads and writes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/services.h"
#include "engine/log.h"
#include "platform/analytics_client.h"
#include "platform/analytics_report.h"

namespace rs::test {
namespace {
namespace fs = std::filesystem;

// Runs the analytics client and the --report command against real files in a scratch folder, then
// checks the disk, the events in memory and the log. A test puts something at the database path or
// holds its lock, opens the store there, logs events and flushes. It then reads the table back
// through readEventNames and counts log lines by substring. The client and the log are reached
// through static calls and outlive each test, so SetUp resets both. The tests that loop over cases
// call SetUp again by hand, because a count of 1 only means something when the log starts empty.
class AnalyticsStore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // The process id keeps two runs on one machine out of each other's folder.
        dir = fs::temp_directory_path() / ("ringshot_analytics_store_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = (dir / "analytics.db").string();
        AnalyticsClient::get().reset();
    }
    void TearDown() override {
        // An empty path closes the store. This comes before the folder is removed, because the
        // client outlives the fixture and would still hold the database open.
        AnalyticsClient::get().openStore("");
        fs::remove_all(dir);
    }

    static void sql(const std::string& file, const std::string& text) {
        sqlite3* h = nullptr;
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    static std::vector<std::string> tableOf(const std::string& file) {
        std::vector<std::string> names;
        std::string error;
        EXPECT_TRUE(readEventNames(file, names, error)) << error;
        return names;
    }
    static std::string bytes(const fs::path& p) {
        // A missing file reads as an empty string rather than an error. Opening a FIFO here would
        // block, so callers check is_regular_file first where the path may be one.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int logCount(const std::string& text) const {
        int n = 0;
        // Counts lines, not occurrences: a line holding the text twice adds 1.
        for (auto& l : Log::lines()) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<fs::path> besides(const std::string& part) const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
        return found;
    }
    // Numbering restarts at 1 on each call, so logSome(5) and then logSome(1) log the first name
    // twice. The table is expected to hold 6 rows after that, since repeats are kept.
    void logSome(int n) {
        for (int i = 0; i < n; ++i)
            AnalyticsClient::get().logEvent("Shooting_Range_Level_Start_" + std::to_string(i + 1));
        AnalyticsClient::get().flush();
    }

    fs::path dir;
    std::string db;
};

// What is at analytics.db before the game opens it, and what the game must make of it.
TEST_F(AnalyticsStore, FilesNotTheGamesOwnAreRefusedOrSetAside) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* aside;  // set aside under this kind and a fresh table used; nullptr: refused
        const char* said;
    };
    // Lies outside the fixture's folder, so SetUp does not clear it. It is removed by hand before
    // each case and after the last one.
    const fs::path outside = fs::temp_directory_path() / ("ringshot_analytics_outside_" + std::to_string(::getpid()));
    // The database behind the first link has a proper events table, which leaves the link itself
    // as the reason to refuse it. The view offers the same three column names, so looking at the
    // columns alone would not tell it from a table.
    const Case cases[] = {
        {"link to a database elsewhere",
         [&] {
             sql(outside.string(),
                 "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, at_ms INTEGER NOT NULL)");
             fs::create_symlink(outside, db);
         },
         nullptr, "is a symbolic link"},
        {"link to nothing", [&] { fs::create_symlink(outside, db); }, nullptr, "is a symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(db.c_str(), 0644), 0); }, nullptr, "is not a regular file"},
        {"folder", [&] { fs::create_directory(db); }, nullptr, "is not a regular file"},
        {"linked journal", [&] { fs::create_symlink(outside, db + "-journal"); }, nullptr,
         "-journal is a symbolic link"},
        {"another program's database", [&] { sql(db, "CREATE TABLE scores(player TEXT, points INT)"); }, "foreign",
         "belongs to another program"},
        {"events of another shape", [&] { sql(db, "CREATE TABLE events(who TEXT, what TEXT)"); }, "foreign",
         "belongs to another program"},
        {"events as a view", [&] { sql(db, "CREATE VIEW events AS SELECT 1 AS id, 'x' AS name, 2 AS at_ms"); },
         "foreign", "belongs to another program"},
        {"text, not a database", [&] { std::ofstream(db) << "shopping list: eggs, flour\n"; }, "corrupt",
         "was unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fs::remove(outside);
        c.make();
        // Taken after make and before openStore, so it records the target as the game finds it.
        // Only the first case creates the target; in the others this stays empty.
        const std::string before = fs::is_regular_file(outside) ? bytes(outside) : "";
        const std::string foreignBefore = fs::is_regular_file(db) ? bytes(db) : "";
        AnalyticsClient::get().openStore(db);
        logSome(3);
        EXPECT_EQ(logCount(c.said), 1);
        if (c.aside) {
            auto aside = besides(std::string(".") + c.aside + "-");
            // Fatal on a mismatch, because the next line indexes the first element.
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(bytes(aside[0]), foreignBefore);  // kept as found: not switched to WAL, no table added
            AnalyticsClient::get().openStore("");
            EXPECT_EQ(tableOf(db).size(), 3u);
        } else {
            EXPECT_EQ(logCount("events are not being saved"), 1);
            EXPECT_EQ(AnalyticsClient::get().unsavedCount(), 0u);  // nothing waits: the file is never tried again
            AnalyticsClient::get().openStore("");
            EXPECT_EQ(AnalyticsClient::get().events().size(), 3u);  // the run still has them
            // Nothing written through the link or beside its target.
            EXPECT_EQ(fs::is_regular_file(outside) ? bytes(outside) : "", before);
            // SQLite names its side files by adding these endings to the database path, so a
            // database opened through the link could leave them beside the target.
            for (const char* side : {"-journal", "-wal", "-shm"})
                EXPECT_FALSE(fs::exists(outside.string() + side)) << side;
            // In the linked journal case nothing was ever at the database path, so this also shows
            // that no database was created there.
            EXPECT_TRUE(fs::is_symlink(db) || !fs::is_regular_file(db));
        }
    }
    fs::remove(outside);
}

// Another program holds the write lock: nothing waits for it, the events wait for the next try.
TEST_F(AnalyticsStore, ALockedTableKeepsTheEventsForTheNextTryAndSaysSoOnce) {
    AnalyticsClient& a = AnalyticsClient::get();
    // Opened before the lock is taken, so that the store is set up and only the later writes meet
    // the lock.
    a.openStore(db);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without having to change a row.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    logSome(5);
    EXPECT_EQ(a.unsavedCount(), 5u);
    EXPECT_EQ(logCount("events are not being saved to " + db), 1);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // One new event is enough to trigger the retry: its flush writes the 5 that waited as well,
    // which makes the 6 rows below.
    logSome(1);
    EXPECT_EQ(a.unsavedCount(), 0u);
    EXPECT_EQ(logCount("events are being saved to " + db + " again"), 1);
    EXPECT_EQ(tableOf(db).size(), 6u);

    // Locked to the end: the close does not wait, and says what was lost.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    logSome(2);
    a.openStore("");
    EXPECT_EQ(logCount("2 event(s) could not be saved to " + db + " and are lost"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Still 6: the two events logged under the second lock were given up at the close and did not
    // reach the table later.
    EXPECT_EQ(tableOf(db).size(), 6u);
}

TEST_F(AnalyticsStore, TheQueueForTheNextTryIsBounded) {
    AnalyticsClient& a = AnalyticsClient::get();
    a.openStore(db);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Five more than the queue holds, under a different name from the one logSome uses, so the
    // last row can be told apart below.
    for (size_t i = 0; i < AnalyticsClient::kMaxUnsaved + 5; ++i) a.logEvent("Canon_Shooting_Level_Start_1");
    a.flush();
    EXPECT_EQ(a.unsavedCount(), AnalyticsClient::kMaxUnsaved);
    EXPECT_EQ(logCount("the oldest are dropped"), 1);
    EXPECT_EQ(logCount("events are not being saved"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    logSome(1);
    // The newest are kept.
    const auto names = tableOf(db);
    // The event logged after the lock is released still passes through the full queue and pushes
    // out an old one. The table therefore gets kMaxUnsaved rows, not one more.
    EXPECT_EQ(names.size(), AnalyticsClient::kMaxUnsaved);
    EXPECT_EQ(names.back(), "Shooting_Range_Level_Start_1");
}

// --report reads only a regular file (a FIFO would never end) and writes the CSV by a fresh file.
TEST_F(AnalyticsStore, TheReportRefusesWhatIsNotAFileAndReplacesALinkedCsv) {
    // No prefs.db is created. Its path only tells the report which folder to look in for
    // analytics.db.
    const std::string prefs = (dir / "prefs.db").string(), csv = (dir / "funnel.csv").string();
    struct Case {
        const char* name;
        std::function<void()> make;
        int exit;
        const char* said;
    };
    // Having no table at all is not a failure: that case returns 0, while an entry of the wrong
    // kind returns 1.
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(db.c_str(), 0644), 0); }, 1, "it is not a regular file"},
        {"folder", [&] { fs::create_directory(db); }, 1, "it is not a regular file"},
        {"link", [&] { fs::create_symlink(dir / "elsewhere.db", db); }, 1, "it is a symbolic link"},
        {"none", [] {}, 0, "no analytics recorded yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.make();
        std::ostringstream out;
        EXPECT_EQ(services::printReport(prefs, csv, out), c.exit);
        EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
        const std::string said = out.str();
        if (c.exit) {
            // A refusal is a single line, so no half report may follow the reason.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }

    SetUp();
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "not the game's\n";
    fs::create_symlink(victim, csv);
    std::ostringstream out;
    // There is still no analytics table here, yet the CSV is written, with its heading line.
    EXPECT_EQ(services::printReport(prefs, csv, out), 0);
    EXPECT_EQ(bytes(victim), "not the game's\n");
    EXPECT_FALSE(fs::is_symlink(csv));
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(bytes(csv).rfind("mode,level,", 0), 0u);
    EXPECT_TRUE(besides(".tmp-").empty());
}

}  // namespace
}  // namespace rs::test
