/*
 * Runs a preference store against real SQLite files and checks what it holds in memory, what
 * reaches the disk and what it logs. Each test gets its own temporary folder, and most open a
 * store in an inner scope, let its destructor commit, then open the same path again to see what
 * survived. Raw SQLite helpers and byte-level helpers plant rows, damage pages or cut files, so
 * that the next open meets a state the store did not write itself. The log is shared by the whole
 * process, so tests clear it just before the step whose messages they check. The crash test forks
 * a child and kills it between or during commits.
 */
#include "engine/prefs_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// Stream-buffer iterators take the bytes as they are, where formatted reading would skip
// whitespace. A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The same length and seed give the same bytes each time, so a test can rebuild the noise it
// planted and compare instead of keeping a copy.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Straight to the file with sqlite3, behind the store's back.
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before it is freed, and the handle is closed before the last
    // assertion, because a failed ASSERT returns at once and would leave the connection open. It
    // returns from this helper only; the calling test carries on.
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Fixture that gives each test an empty folder and an empty log, with the store under test at one
// fixed name inside that folder.
class PrefsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        rs::Log::setEcho(false);
        rs::Log::clear();
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and the same string then holds the real folder name.
        std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string file() const { return (dir_ / "prefs.db").string(); }

    // Lists the stores set aside under the given kind, found by the prefix "prefs.db.<kind>-".
    // Names containing -wal or -shm are left out, so a store moved together with its companions
    // still counts as one.
    std::vector<fs::path> asideFiles(const std::string& kind = "corrupt") const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("prefs.db." + kind + "-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                found.push_back(e.path());
        }
        return found;
    }

    fs::path dir_;
};

// --- typed access ---------------------------------------------------------------------------

struct TypedCase {
    const char* name;
    std::function<void(rs::PrefsStore&)> write;
    const char* key;
    // The four fields from here on are what hasKey and the three getters must return. A getter of
    // another type than the stored one expects its default: 0, 0 or an empty string.
    bool has;
    int i;
    float f;
    std::string s;
};

// Every case is checked on the live store before any commit, then on a second store that knows
// only the file. With setInt("k", -7), getInt gives -7 while getFloat gives 0 and getString gives
// an empty string, both times.
TEST_F(PrefsStoreTest, TypedReadsAreStrictAboutTypeLiveAndAfterReopen) {
    const TypedCase cases[] = {
        {"absent", [](rs::PrefsStore&) {}, "k", false, 0, 0.f, ""},
        {"int", [](rs::PrefsStore& p) { p.setInt("k", -7); }, "k", true, -7, 0.f, ""},
        {"float", [](rs::PrefsStore& p) { p.setFloat("k", 2.5f); }, "k", true, 0, 2.5f, ""},
        {"string", [](rs::PrefsStore& p) { p.setString("k", "abc"); }, "k", true, 0, 0.f, "abc"},
        {"numeric string is not parsed", [](rs::PrefsStore& p) { p.setString("k", "12"); }, "k", true, 0, 0.f, "12"},
        {"empty string still counts as set", [](rs::PrefsStore& p) { p.setString("k", ""); }, "k", true, 0, 0.f, ""},
        {"int then string replaces the type",
         [](rs::PrefsStore& p) {
             p.setInt("k", 5);
             p.setString("k", "x");
         },
         "k", true, 0, 0.f, "x"},
        {"string then float replaces the type",
         [](rs::PrefsStore& p) {
             p.setString("k", "x");
             p.setFloat("k", 0.25f);
         },
         "k", true, 0, 0.25f, ""},
        {"keys are case-sensitive", [](rs::PrefsStore& p) { p.setInt("Volume", 3); }, "volume", false, 0, 0.f, ""},
        {"NaN is refused and leaves the old value",
         [](rs::PrefsStore& p) {
             // A non-default value goes in first, so a refused NaN, which leaves 1.5, can be told
             // apart from a NaN that cleared the key, which would read as 0.
             p.setFloat("k", 1.5f);
             p.setFloat("k", std::numeric_limits<float>::quiet_NaN());
         },
         "k", true, 0, 1.5f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores of the previous case are closed by now, so each case starts without the file
        // and cannot read an earlier case's "k".
        fs::remove(file());
        auto check = [&](const rs::PrefsStore& p) {
            EXPECT_EQ(p.hasKey(c.key), c.has);
            EXPECT_EQ(p.getInt(c.key), c.i);
            EXPECT_EQ(p.getFloat(c.key), c.f);
            EXPECT_EQ(p.getString(c.key), c.s);
        };
        {
            rs::PrefsStore p(file());
            c.write(p);
            check(p);
            p.commit();
        }
        rs::PrefsStore reopened(file());
        check(reopened);
    }
}

TEST_F(PrefsStoreTest, EdgeValuesSurviveReopenExactly) {
    // The explicit length of 10 covers three letters, the NUL and six more letters. Without it the
    // string would end at the NUL and the test would hold just "nul".
    const std::string binary("nul\0inside", 10);
    const float denormal = std::numeric_limits<float>::denorm_min();
    {
        rs::PrefsStore p(file());
        p.setInt("min", INT_MIN);
        p.setInt("max", INT_MAX);
        p.setFloat("denormal", denormal);
        p.setFloat("negzero", -0.f);
        p.setFloat("inf", std::numeric_limits<float>::infinity());
        p.setFloat("third", 1.f / 3.f);
        p.setString("utf8", "héllo ✓");
        p.setString("binary", binary);
        p.setString("", "empty key");
        // Left for the destructor to commit.
    }
    rs::PrefsStore p(file());
    // Counts the nine keys set above, the empty one included, so a dropped or merged key shows up
    // even before the values are compared.
    EXPECT_EQ(p.all().size(), 9u);
    EXPECT_EQ(p.getInt("min"), INT_MIN);
    EXPECT_EQ(p.getInt("max"), INT_MAX);
    EXPECT_EQ(p.getFloat("denormal"), denormal);
    // The sign bit is tested because -0 equals 0, and 0 is also what a missing key returns; plain
    // equality would pass with the sign or the whole key lost.
    EXPECT_TRUE(std::signbit(p.getFloat("negzero")));
    EXPECT_EQ(p.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.getFloat("third"), 1.f / 3.f);
    EXPECT_EQ(p.getString("utf8"), "héllo ✓");
    EXPECT_EQ(p.getString("binary"), binary);
    EXPECT_EQ(p.getString(""), "empty key");
    EXPECT_FALSE(rs::Log::contains("unreadable"));
}

// --- dirty / commit -------------------------------------------------------------------------

int rowsOnDisk(const std::string& file) {
    // Counts rows through a connection of its own, so it sees committed rows and nothing the store
    // still holds in memory. A failed open or query leaves -1, which keeps "no table" distinct
    // from "no rows".
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

TEST_F(PrefsStoreTest, DirtyTracksRealChangesAndCommitWrites) {
    rs::PrefsStore p(file());
    EXPECT_FALSE(p.dirty());
    p.commit();  // clean commit is harmless
    EXPECT_FALSE(p.dirty());

    p.setInt("a", 1);
    p.setString("b", "x");
    EXPECT_TRUE(p.dirty());
    // Getting 0 and not -1 also shows that the table is already there before the first commit that
    // has changes.
    EXPECT_EQ(rowsOnDisk(file()), 0) << "sets must stay in memory until commit";
    p.commit();
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(rowsOnDisk(file()), 2);

    // Same value again is not a change; same number as another type is.
    p.setInt("a", 1);
    p.setString("b", "x");
    EXPECT_FALSE(p.dirty());
    p.setFloat("a", 1.f);
    EXPECT_TRUE(p.dirty());
    p.commit();
    p.setFloat("a", -0.f);
    p.setFloat("a", 1.f);  // back to the committed value still has to be written
    EXPECT_TRUE(p.dirty());
}

// Walks through a failed commit: another connection holds the write lock, the commit gives up, and
// a later commit with no new set call must still write the change.
TEST_F(PrefsStoreTest, BusyCommitKeepsChangesForTheNextOne) {
    rs::PrefsStore p(file());
    p.setInt("score", 1);
    p.commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock without writing anything, so the file stays
    // readable but no other connection can write until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    p.setInt("score", 2);
    const auto start = std::chrono::steady_clock::now();
    p.commit();
    // The limit catches a commit that sits in a long busy wait; it must fail quickly and leave the
    // retry to a later call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "a frame must not wait for the lock";
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(rs::Log::contains("commit to " + file() + " failed"));
    EXPECT_EQ(p.getInt("score"), 2);

    // Ending the empty transaction releases the lock. The value 2 is not set again, so the next
    // commit can write it only if the failed one kept it.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    p.commit();
    EXPECT_FALSE(p.dirty());

    // p is still open here, so the value is read through a separate store and must come from the
    // file.
    rs::PrefsStore reopened(file());
    EXPECT_EQ(reopened.getInt("score"), 2);
}

TEST_F(PrefsStoreTest, UnusablePathFallsBackToMemory) {
    // A regular file as the parent folder defeats even root.
    writeBytes(dir_ / "notadir", "x");
    const std::string bad = (dir_ / "notadir" / "prefs.db").string();
    rs::PrefsStore p(bad);
    // The store goes on reporting the path it was asked for, even while it works from memory.
    EXPECT_EQ(p.path(), bad);
    EXPECT_TRUE(rs::Log::contains("in-memory"));
    p.setInt("a", 4);
    p.commit();
    EXPECT_EQ(p.getInt("a"), 4);
    EXPECT_TRUE(p.dirty()) << "kept for a later try of the file";
    // The file that stood in the folder's place must be neither replaced nor altered by attempts
    // to create the store beneath it.
    EXPECT_EQ(readBytes(dir_ / "notadir"), "x");
}

// --- crash durability -----------------------------------------------------------------------

// The child commits frames as fast as it can and reports each committed counter on a pipe.
[[noreturn]] void commitForever(const std::string& file, int reportFd) {
    rs::Log::setEcho(false);
    rs::PrefsStore p(file);
    // Counting resumes from the stored value, so each new child continues where the killed one
    // left off and the counter keeps growing across rounds.
    for (int i = p.getInt("counter") + 1;; ++i) {
        p.setInt("counter", i);
        p.setInt("mirror", i);
        // Three keys get the same number in one commit. If a kill could leave part of a commit
        // behind, they would disagree afterwards.
        p.setString("label", std::to_string(i));
        p.commit();
        // The report goes out only after commit returns, so a number seen by the parent is never
        // ahead of the file. A pipe write this small is not split, so a kill cannot leave half a
        // number. _exit ends the child without running destructors or the parent's test code.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

// Four rounds kill a committing child after different delays and reopen the same file each time.
// The parent compares the last number it was told with the one stored, which shows both lost
// commits and torn ones.
TEST_F(PrefsStoreTest, KillNineLosesAtMostTheFrameInFlight) {
    int lastStored = 0;
    for (const int delayMs : {0, 7, 25, 60}) {
        SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            commitForever(file(), fds[1]);
        }
        // The parent keeps only the read end. Once the child is dead no writer is left, so after
        // the remaining bytes read returns 0 and the final drain stops.
        close(fds[1]);

        std::string reports;
        // Moves one buffer of reports out of the pipe, waiting up to the given time for data. It
        // returns false on a timeout, an error or end of file, so a caller can loop until nothing
        // is left.
        auto drain = [&](int timeoutMs) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (poll(&pfd, 1, timeoutMs) <= 0) return false;
            char buf[4096];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) return false;
            reports.append(buf, static_cast<std::size_t>(n));
            return true;
        };
        // Kill only once the child is committing, so the kill lands mid-loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reports.size() < sizeof(int) && std::chrono::steady_clock::now() < deadline) drain(100);
        // The pipe is drained during the delay as well; if it filled up, the child would block in
        // write and the kill would no longer land among commits.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (std::chrono::steady_clock::now() < killAt) drain(1);
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure it is gone, with its file locks released, before the
        // store is opened here. The status must show a signal, because an ordinary exit would mean
        // the child had stopped on its own.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (drain(0)) {}
        close(fds[0]);
        ASSERT_GE(reports.size(), sizeof(int)) << "child never committed";
        int lastReported = 0;
        // Picks the last whole int: with 12 bytes and 4-byte ints, (12 / 4 - 1) * 4 is 8, the
        // start of the third. memcpy avoids reading an int through a char pointer.
        std::memcpy(&lastReported, reports.data() + (reports.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));

        rs::Log::clear();
        rs::PrefsStore p(file());
        // A kill must look like an ordinary reopening: the store recovers the file in place and
        // does not take it for a damaged one.
        EXPECT_FALSE(rs::Log::contains("unreadable"));
        EXPECT_TRUE(asideFiles().empty());
        const int counter = p.getInt("counter");
        EXPECT_EQ(p.getInt("mirror"), counter);
        EXPECT_EQ(p.getString("label"), std::to_string(counter));
        // Reported means committed; one more may have committed before its report.
        EXPECT_GE(counter, lastReported);
        // If 41 was the last report and the kill fell between the commit of 42 and its report, the
        // file holds 42. It cannot hold 43, since 42 would have been reported first.
        EXPECT_LE(counter, lastReported + 1);
        // Each child commits at least once before it is killed, so a counter that has not grown
        // means the earlier round's data was lost.
        EXPECT_GT(counter, lastStored);
        lastStored = counter;
    }
}

// --- bad files ------------------------------------------------------------------------------

struct BadFileCase {
    const char* name;
    // Builds the bad file at the given path. The loop empties the folder first, so it can assume
    // nothing is there.
    std::function<void(const std::string& file)> make;
    bool withWal;                  // also leave a junk -wal beside it
    const char* kind = "corrupt";  // the name it is set aside under
};

// Returns the first column of the first row as an int, or 0 when the query fails or finds nothing.
// SQLite numbers pages from 1, so 0 is never a real page.
int pageOf(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// A real store whose b-tree root page for `object` is overwritten with noise.
void makeDamagedPage(const std::string& file, const std::string& object) {
    {
        rs::PrefsStore p(file);
        // The 300 values of 40 bytes come to 12000 bytes, more than fits in one 4096-byte page.
        // The destructor commits them and closes the store before the file is edited as plain
        // bytes.
        for (int i = 0; i < 300; ++i) p.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    const auto pageSize = static_cast<std::size_t>(pageOf(file, "PRAGMA page_size"));
    const int root = pageOf(file, ("SELECT rootpage FROM sqlite_master WHERE name = '" + object + "'").c_str());
    // Page 1 holds the file header and the schema, and damage there would be a different case. The
    // check also stops here if the lookup failed and gave 0.
    ASSERT_GT(root, 1);
    std::string bytes = readBytes(file);
    // Page numbers start at 1 and offsets at 0, so with 4096-byte pages root page 3 begins at byte
    // 8192.
    const std::size_t at = static_cast<std::size_t>(root - 1) * pageSize;
    ASSERT_GE(bytes.size(), at + pageSize);
    bytes.replace(at, pageSize, randomBytes(pageSize, 7));
    writeBytes(file, bytes);
}

// For each kind of bad file, the old bytes must survive unchanged under a new name while an empty,
// working store takes over the original path. Databases that are intact but not this store's are
// set aside as "foreign", with a different message.
TEST_F(PrefsStoreTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
    const BadFileCase cases[] = {
        {"random bytes", [](const std::string& f) { writeBytes(f, randomBytes(5000, 1)); }, false},
        {"random bytes with a -wal", [](const std::string& f) { writeBytes(f, randomBytes(3000, 2)); }, true},
        {"damaged table page", [](const std::string& f) { makeDamagedPage(f, "prefs"); }, false},
        // Rows still load; only the integrity check sees it, and commits would corrupt further.
        {"damaged key index", [](const std::string& f) { makeDamagedPage(f, "sqlite_autoindex_prefs_1"); }, false},
        {"one byte", [](const std::string& f) { writeBytes(f, "x"); }, false},
        {"foreign database", [](const std::string& f) { rawExec(f, "CREATE TABLE scores(name TEXT, pts INT);"); },
         false, "foreign"},
        {"prefs table of another shape", [](const std::string& f) { rawExec(f, "CREATE TABLE prefs(k TEXT, v);"); },
         false, "foreign"},
        {"prefs without a primary key",
         [](const std::string& f) { rawExec(f, "CREATE TABLE prefs(key TEXT, type INTEGER, value);"); }, false,
         "foreign"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        c.make(file());
        // The bytes are taken before the store opens the path, as the reference for what the
        // set-aside copy must contain.
        const std::string oldBytes = readBytes(file());
        const std::string oldWal = randomBytes(2000, 3);
        if (c.withWal) writeBytes(file() + "-wal", oldWal);
        rs::Log::clear();
        {
            rs::PrefsStore p(file());
            EXPECT_TRUE(p.all().empty());
            const auto aside = asideFiles(c.kind);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readBytes(aside[0]), oldBytes);
            if (c.withWal) {
                // The WAL has to move along under the matching name; left behind, it would sit
                // beside the fresh file, to which it does not belong.
                EXPECT_EQ(readBytes(aside[0].string() + "-wal"), oldWal);
            }
            EXPECT_TRUE(rs::Log::contains(std::string(c.kind) == "foreign" ? "another program" : "unreadable"));
            EXPECT_TRUE(rs::Log::contains(aside[0].string()));
            // Rules out a store that moved the file aside but then went on in memory only.
            EXPECT_FALSE(rs::Log::contains("in-memory"));
            p.setInt("fresh", 1);
        }
        // The fresh file is a real store at the original path.
        rs::Log::clear();
        rs::PrefsStore again(file());
        EXPECT_EQ(again.getInt("fresh"), 1);
        // Still one copy after the second open, so the fresh file was accepted and not set aside
        // in its turn.
        EXPECT_EQ(asideFiles(c.kind).size(), 1u);
        EXPECT_FALSE(rs::Log::contains("unreadable"));
    }
}

// A file cut short by a few bytes can pass the quick check while its key index no longer matches
// the table; kept, its next write would add a second row for the same key.
TEST_F(PrefsStoreTest, TruncatedFileIsSetAsideNotWrittenInto) {
    std::string whole;
    {
        rs::PrefsStore p(file());
        for (int i = 0; i < 40; ++i) p.setInt("key" + std::to_string(i), i);
    }
    // Moves everything from the WAL into the main file and empties the WAL. Otherwise the saved
    // bytes might lack recent pages, and cutting them would test something else.
    rawExec(file(), "PRAGMA wal_checkpoint(TRUNCATE);");
    whole = readBytes(file());
    for (size_t cut = 1; cut <= 15; ++cut) {
        SCOPED_TRACE(cut);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        writeBytes(file(), whole.substr(0, whole.size() - cut));
        {
            rs::PrefsStore p(file());
            EXPECT_TRUE(p.all().empty());
            // key1 is among the 40 original keys, so had the damaged file been kept, this write
            // would meet the old row. The later count of one row shows that none of the old table
            // is in use.
            p.setInt("key1", 99);
        }
        EXPECT_EQ(asideFiles().size(), 1u);
        rs::PrefsStore again(file());
        EXPECT_EQ(again.getInt("key1"), 99);
        EXPECT_EQ(rowsOnDisk(file()), 1);
    }
}

// Straight to the file with sqlite3, leaving what it wrote in the WAL (as a kill before the
// checkpoint would).
void rawExecInWal(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally checkpoints the WAL and deletes it; this setting leaves
    // both undone.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// SQLite reads a page's missing tail as zeros and its full check does not look into a long value's
// overflow pages: cut within the last page, a file passes it with the value's end turned to NULs.
// Shorter than its pages is corrupt, unless the WAL beside it holds the missing ones.
TEST_F(PrefsStoreTest, FileShortOfItsLastPageIsSetAsideUnlessTheWalHoldsIt) {
    // Builds a run of counted numbers of at least 10000 bytes, too long for one 4096-byte page, so
    // SQLite spills it into overflow pages. The text contains no NULs, so a zero-filled tail would
    // not compare equal.
    const std::string longValue = [] {
        std::string v;
        for (int i = 0; v.size() < 10000; ++i) v += std::to_string(i) + ",";
        return v;
    }();
    const std::string insertLong = "INSERT INTO prefs VALUES('long', 2, '" + longValue + "');";
    auto cut = [](const std::string& f, std::uintmax_t bytes) { fs::resize_file(f, fs::file_size(f) - bytes); };
    // The long value written last, so its tail is on the last page.
    auto longStore = [&](const std::string& f) {
        {
            rs::PrefsStore p(f);
            p.setInt("Score", 5);
        }
        // The insert and the checkpoint share one call, so the main file is complete and the WAL
        // empty when a case cuts the file.
        rawExec(f, insertLong + "PRAGMA wal_checkpoint(TRUNCATE);");
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool setAside;
    } cases[] = {
        {"cut by 1 byte",
         [&](const std::string& f) {
             longStore(f);
             cut(f, 1);
         },
         true},
        {"cut by 100 bytes",
         [&](const std::string& f) {
             longStore(f);
             cut(f, 100);
         },
         true},
        {"cut by a page less one byte",
         [&](const std::string& f) {
             longStore(f);
             // With 4096-byte pages this leaves a single byte of the last page, the largest cut
             // that still stays within it.
             cut(f, 4095);
         },
         true},
        {"cut, with a WAL of other pages",
         [&](const std::string& f) {
             longStore(f);
             // This WAL holds the page with Score but not the one about to be cut, so the mere
             // presence of a WAL must not excuse a short file. The update comes before the cut so
             // that it runs on a whole file.
             rawExecInWal(f, "UPDATE prefs SET value = 6 WHERE key = 'Score';");
             cut(f, 100);
         },
         true},
        // The file has not yet been given the pages the WAL holds (a kill before or during the checkpoint).
        {"short of pages the WAL holds",
         [&](const std::string& f) {
             {
                 rs::PrefsStore p(f);
                 p.setInt("Score", 5);
             }
             rawExecInWal(f, insertLong);
             // Under four pages, 16384 bytes, the main file has not yet grown by the pages the
             // long value needs. If it had, the case would be testing a complete file.
             ASSERT_LT(fs::file_size(f), 4u * 4096u);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        c.make(file());
        rs::Log::clear();
        {
            rs::PrefsStore p(file());
            EXPECT_EQ(asideFiles().size(), c.setAside ? 1u : 0u);
            if (c.setAside) {
                EXPECT_TRUE(p.all().empty());
                EXPECT_TRUE(rs::Log::contains("short of its"));
            } else {
                EXPECT_EQ(p.getString("long"), longValue);
                EXPECT_EQ(p.getInt("Score"), 5);
            }
            p.setInt("Gems", 1);
        }
        rs::PrefsStore again(file());
        // Whichever way the case went, the store left at the path must take new writes and keep
        // them.
        EXPECT_EQ(again.getInt("Gems"), 1);
        EXPECT_EQ(again.getString("long"), c.setAside ? "" : longValue);
    }
}

// --- something else in the store's place -----------------------------------------------------

// A link, device, FIFO or folder at the store's path is neither written through nor moved aside:
// the game plays from memory and says progress is not being saved.
TEST_F(PrefsStoreTest, OnlyARegularFileAtItsOwnPathIsUsed) {
    const fs::path elsewhere = dir_ / "elsewhere";
    const fs::path other = elsewhere / "other.db";
    const struct {
        const char* name;
        std::function<void(const fs::path& at)> plant;
        fs::path target;  // what SQLite would write to or beside when following the link
    } cases[] = {
        {"a link to another store outside the folder",
         [&](const fs::path& at) {
             {
                 rs::PrefsStore p(other.string());
                 p.setInt("Score", 5);
             }
             fs::create_symlink(other, at);
         },
         other},
        {"a link to a file not yet there", [&](const fs::path& at) { fs::create_symlink(other, at); }, other},
        {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/full", at); }, "/dev/full"},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, {}},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        fs::create_directory(elsewhere);
        // One target lies outside the temporary folder, where a journal could exist already;
        // noting that first means only a new one is blamed on the store. The empty check keeps
        // cases without a target from looking up a bare "-journal" in the working directory.
        const bool journalBefore = !c.target.empty() && fs::exists(c.target.string() + "-journal");
        c.plant(file());
        // symlink_status describes the link itself, where status would follow it and report the
        // target's type.
        const auto kind = fs::symlink_status(file()).type();
        // Only a regular target is read: reading the device would never end, and a link's missing
        // target has no bytes to compare.
        const std::string targetBytes = fs::is_regular_file(c.target) ? readBytes(c.target) : "";
        std::vector<fs::path> beside;
        // A listing of the target's folder catches companion files made next to the target, and
        // also a missing target brought into being by opening the link.
        for (const auto& e : fs::directory_iterator(elsewhere)) beside.push_back(e.path());
        rs::Log::clear();
        {
            rs::PrefsStore p(file());
            // In the first case the linked store holds 5, so 0 shows that the link was not
            // followed even for reading.
            EXPECT_EQ(p.getInt("Score"), 0) << "nothing read through it";
            p.setInt("Score", 9);
            p.commit();
            EXPECT_TRUE(p.dirty());
            EXPECT_TRUE(rs::Log::contains("progress is not being saved"));
            EXPECT_TRUE(rs::Log::contains("not a regular file"));
        }
        EXPECT_EQ(fs::symlink_status(file()).type(), kind) << "left as it was";
        EXPECT_TRUE(asideFiles().empty());
        if (fs::is_regular_file(c.target)) {
            EXPECT_TRUE(readBytes(c.target) == targetBytes);
        }
        std::vector<fs::path> besideAfter;
        for (const auto& e : fs::directory_iterator(elsewhere)) besideAfter.push_back(e.path());
        EXPECT_EQ(besideAfter, beside) << "nothing made beside the target";
        if (!c.target.empty() && !journalBefore && fs::exists(c.target.string() + "-journal")) {
            ADD_FAILURE() << "wrote " << c.target.string() << "-journal";
            std::error_code ec;
            // A journal made beside the device is outside the fixture's folder, so teardown would
            // not remove it.
            fs::remove(c.target.string() + "-journal", ec);
        }
    }
}

// A link put in the file's place during play is not the file: nothing is written through it.
TEST_F(PrefsStoreTest, LinkPutInItsPlaceDuringPlayIsNotWrittenThrough) {
    const fs::path other = dir_ / "other.db";
    {
        rs::PrefsStore o(other.string());
        o.setInt("Score", 5);
    }
    const std::string before = readBytes(other);
    rs::PrefsStore p(file());
    p.setInt("Score", 1);
    p.commit();
    fs::remove(file());
    fs::create_symlink(other, file());
    p.setInt("Score", 2);
    p.commit();
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(readBytes(other) == before);
    EXPECT_TRUE(rs::Log::contains("progress is not being saved"));
}

TEST_F(PrefsStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        writeBytes(file(), randomBytes(4096, seed));
        // Opened and destroyed at once: the noise is set aside and the path is free to be
        // overwritten with the next seed's noise.
        rs::PrefsStore p(file());
    }
    // Likely all in the same second, so the names need a counter.
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    // Directory order is not defined, so each expected content is searched for among all the
    // copies and not matched by position.
    for (const auto& a : aside) contents.push_back(readBytes(a));
    for (unsigned seed = 1; seed <= 3; ++seed)
        EXPECT_NE(std::find(contents.begin(), contents.end(), randomBytes(4096, seed)), contents.end());
}

// SQLite treats a zero-length file as an empty database, so the store must use it where it is and
// log nothing.
TEST_F(PrefsStoreTest, EmptyFileIsAFreshStoreNotACorruptOne) {
    writeBytes(file(), "");
    rs::PrefsStore p(file());
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(rs::Log::lines().empty());
    p.setInt("a", 1);
    p.commit();
    EXPECT_EQ(rowsOnDisk(file()), 1);
}

TEST_F(PrefsStoreTest, HostileRowsAreSkippedWithOneWarning) {
    {
        rs::PrefsStore p(file());
        p.setInt("good.int", 3);
        p.setFloat("good.float", 0.5f);
        p.setString("good.string", "ok");
    }
    // Ten rows that the table accepts but the store must refuse, for a wrong type code, a value
    // that does not match its code, a key that is not text, or a number out of range: 5000000000
    // is above the int maximum of 2147483647, and 1e300 is beyond any finite float.
    rawExec(file(),
            "INSERT INTO prefs VALUES('bogus type', 9, 1);"
            "INSERT INTO prefs VALUES('type as text', 'int', 1);"
            "INSERT INTO prefs VALUES('int as text', 0, 'abc');"
            "INSERT INTO prefs VALUES('float as int', 1, 4);"
            "INSERT INTO prefs VALUES('string as blob', 2, x'00ff');"
            "INSERT INTO prefs VALUES('null value', 2, NULL);"
            "INSERT INTO prefs VALUES('int too big', 0, 5000000000);"
            "INSERT INTO prefs VALUES('float too big', 1, 1e300);"
            "INSERT INTO prefs VALUES(x'6b6579', 0, 1);"  // blob key
            "INSERT INTO prefs VALUES(NULL, 0, 1);");
    rs::Log::clear();
    rs::PrefsStore p(file());
    EXPECT_EQ(p.all().size(), 3u);
    EXPECT_EQ(p.getInt("good.int"), 3);
    EXPECT_EQ(p.getFloat("good.float"), 0.5f);
    EXPECT_EQ(p.getString("good.string"), "ok");
    EXPECT_FALSE(p.hasKey("bogus type"));
    EXPECT_FALSE(p.hasKey("key"));
    int warnings = 0;
    // Each line mentioning "skipped 10" adds one, so the total is 1 only if a single summary
    // covers all ten rows.
    for (const auto& line : rs::Log::lines()) warnings += line.find("skipped 10") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(asideFiles().empty()) << "hostile rows are not a corrupt file";

    // Writing a skipped key replaces its bad row.
    p.setInt("bogus type", 8);
    p.commit();
    rs::PrefsStore again(file());
    EXPECT_EQ(again.getInt("bogus type"), 8);
}

// --- default path ---------------------------------------------------------------------------

class PrefsStoreDefaultPath : public PrefsStoreTest {
protected:
    // Keeps the environment as it was found, because the tests below change variables that belong
    // to the whole process and would affect later tests.
    void SetUp() override {
        PrefsStoreTest::SetUp();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // The flag tells a variable that was unset from one set to an empty string, which need
            // different calls to restore.
            saved_.push_back({name, v != nullptr, v ? v : ""});
        }
    }
    void TearDown() override {
        for (const auto& s : saved_) s.was ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
        PrefsStoreTest::TearDown();
    }
    struct Saved {
        const char* name;
        bool was;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST_F(PrefsStoreDefaultPath, FollowsXdgThenHomeAndCreatesTheFolder) {
    // The case table keeps a raw pointer into the xdg string, so it must be a named local that
    // outlives the loop.
    const std::string xdg = (dir_ / "xdg").string();
    const std::string home = (dir_ / "home").string();
    const struct {
        const char* name;
        const char* xdg;  // nullptr = unset
        std::string expected;
    } cases[] = {
        {"xdg set", xdg.c_str(), xdg + "/ringshot/prefs.db"},
        {"xdg unset", nullptr, home + "/.local/share/ringshot/prefs.db"},
        {"xdg empty", "", home + "/.local/share/ringshot/prefs.db"},
        {"xdg relative is ignored", "rel/data", home + "/.local/share/ringshot/prefs.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        // HOME is set in every case, so the first one also shows that an absolute XDG folder wins
        // over it.
        setenv("HOME", home.c_str(), 1);
        const std::string path = rs::PrefsStore::defaultPath();
        EXPECT_EQ(path, c.expected);
        // No store is opened here, so the folder must have been created by defaultPath itself.
        EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    }
}

}  // namespace
