/*
 * Keeps event names in memory and, while a store is open, also writes them with their times to an
 * SQLite table. events_, warned_ and storePath_ belong to the calling thread; the database handle,
 * its path, the waiting rows and the flags about them are touched in jobs on worker_. logEvent()
 * posts a row, and writeUnsaved() writes all that wait, keeping them for a later try on failure.
 * Worker jobs leave their messages with notice(), and relayNotices() logs them from the caller's
 * side. openStore() must come before events that are to be saved.
 */
#include "platform/analytics_client.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/log.h"
#include "engine/set_aside.h"
#include "engine/sqlite_transient.h"
#include "platform/worker.h"

namespace rs {

namespace {
const char* kReservedPrefixes[] = {"firebase_", "google_", "ga_"};
// SQLite keeps these beside the database under its full name, so each gets the same check as the
// main file.
const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Wall-clock time, which can step back when the clock is set, so at_ms need not rise from row to
// row.
long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Only a regular file (or none) is the game's to open; a link would have SQLite write its journal
// beside whatever it points to, and a FIFO or a device blocks or swallows the writes.
bool refusedKind(const std::string& file, std::string& why) {
    struct stat st {};
    // lstat looks at a link itself rather than its target. If it fails, as for an absent file,
    // nothing is refused and the open decides.
    if (::lstat(file.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode))
        why = file + " is a symbolic link";
    else if (!S_ISREG(st.st_mode))
        why = file + " is not a regular file";
    else
        return false;
    return true;
}

// A non-empty file that does not start with the SQLite header is no database of ours (SQLite would
// take a short one for an empty database and write over it).
bool headerLooksRight(const std::string& file) {
    // O_NOFOLLOW makes a link fail here, and O_NONBLOCK keeps the open from hanging on a FIFO.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // absent or unreadable: the open says which
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // An empty file passes, since SQLite makes a new database of it. A 5-byte file fails on length
    // alone, and 16 bytes must all match, the closing zero included.
    return got <= 0 || (got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
}  // namespace

AnalyticsClient::AnalyticsClient() : worker_(std::make_unique<Worker>("analytics")) {}

AnalyticsClient::~AnalyticsClient() {
    if (!worker_) return;
    // The log may be gone at static destruction: a last try, told nowhere.
    worker_->runAndWait([this] {
        writeUnsaved();
        closeDb();
    });
}

AnalyticsClient& AnalyticsClient::get() {
    static AnalyticsClient c;
    return c;
}

// Returns at the first broken rule; why may be null when the reason is not wanted. The length is
// counted in bytes.
bool AnalyticsClient::validName(const std::string& name, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return fail("it is empty");
    if (name.size() > 40) return fail("it is longer than 40 characters");
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return fail("it does not start with a letter");
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            return fail("it holds a character other than letters, digits and underscores");
    // rfind with position 0 matches at the start only and minds case: "ga_start" is refused,
    // "mega_start" is not.
    for (const char* p : kReservedPrefixes)
        if (name.rfind(p, 0) == 0) return fail("it starts with a reserved prefix");
    return true;
}

void AnalyticsClient::logEvent(const std::string& name) {
    std::string why;
    // A bad name is still recorded. The insert runs only for bad names, so each is warned about
    // once until reset().
    if (!validName(name, &why) && warned_.insert(name).second)
        Log::warning("analytics: event name \"" + name + "\" breaks the naming rules: " + why);
    events_.push_back(name);
    if (!storePath_.empty()) {
        // Taken on the calling thread, so time spent in the worker's queue does not shift the
        // event.
        long long at = nowMillis();
        worker_->post([this, name, at] {
            if (refused_) return;
            unsaved_.push_back({name, at});
            // One row comes in and at most one goes out, so the queue stays within the limit and
            // keeps the newest events.
            if (unsaved_.size() > kMaxUnsaved) {
                unsaved_.pop_front();
                if (!droppedSaid_)
                    notice("analytics: more than " + std::to_string(kMaxUnsaved) + " events wait for " + dbPath_ +
                           "; the oldest are dropped");
                // Cleared by the next successful write, so each spell of losses is told once.
                droppedSaid_ = true;
            }
            writeUnsaved();
        });
    }
    // The job just posted may not have run yet; its notices then wait for a later call that relays
    // them.
    relayNotices();
}

// Clears the in-memory list and the warnings; rows waiting or already stored stay.
void AnalyticsClient::reset() {
    events_.clear();
    warned_.clear();
}

void AnalyticsClient::openStore(const std::string& path) {
    // First, so rows still waiting are tried against the old path before dbPath_ changes.
    closeStore();
    if (path.empty() || path == ":memory:") return;
    storePath_ = path;
    // Waits for the open, so its notices are ready for the relay below.
    worker_->runAndWait([this, path] {
        dbPath_ = path;
        std::string why;
        Opened r = openDb(why, true);
        if (r == Opened::Refused) {
            // Refusal lasts until closeStore(): later events are not queued at all. After NotNow
            // they are queued, and each new one brings another try.
            refused_ = true;
            notice("analytics: events are not being saved: " + why + "; the game plays on without them");
        } else if (r == Opened::NotNow) {
            notSaved(why);
        }
    });
    relayNotices();
}

void AnalyticsClient::flush() {
    // Drained first, so the notices of finished jobs are among those relayed.
    worker_->drain();
    relayNotices();
}

std::size_t AnalyticsClient::unsavedCount() {
    std::size_t n = 0;
    // Counted on the worker, since unsaved_ is changed there without a lock.
    worker_->runAndWait([this, &n] { n = unsaved_.size(); });
    return n;
}

void AnalyticsClient::closeStore() {
    if (!worker_) return;
    worker_->runAndWait([this] {
        writeUnsaved();  // a last try; it does not wait for a lock
        if (!unsaved_.empty())
            notice("analytics: " + std::to_string(unsaved_.size()) + " event(s) could not be saved to " + dbPath_ +
                   " and are lost");
        closeDb();
        unsaved_.clear();
        dbPath_.clear();
        // The next store starts with no refusal and may give each notice once more.
        refused_ = unsavedSaid_ = droppedSaid_ = false;
    });
    storePath_.clear();
    relayNotices();
}

// Ok leaves db_ open and ready, Refused means give up on this path, and NotNow means try again
// later; both failures leave db_ null. mayReplace permits moving an unusable file aside.
AnalyticsClient::Opened AnalyticsClient::openDb(std::string& why, bool mayReplace) {
    closeDb();
    if (refusedKind(dbPath_, why)) return Opened::Refused;
    for (const char* s : kSideFiles)
        if (refusedKind(dbPath_ + s, why)) return Opened::Refused;
    // Null means the file can be kept; otherwise it is the label under which the file is moved
    // aside.
    const char* setAsideAs = nullptr;
    if (!headerLooksRight(dbPath_)) {
        why = "not a database file";
        setAsideAs = "corrupt";
    } else {
        // NOFOLLOW closes the gap between the look above and the open.
        int rc = sqlite3_open_v2(dbPath_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the message and must be
            // closed; without one only the code can be put into words.
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            closeDb();
            return Opened::NotNow;
        }
        // Extended codes keep the basic code in their low byte: 261 & 0xff is 5, SQLITE_BUSY. That
        // is why writeUnsaved() masks them.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 0);  // a lock held elsewhere is a try for later, never a wait
        // Ok means only that the look succeeded; setAsideAs may still be set, which the block
        // below handles.
        Opened r = checkSchema(why, setAsideAs);
        if (r != Opened::Ok) {
            closeDb();
            return r;
        }
    }
    if (setAsideAs) {
        // Closed before the move, so no open handle stays on the moved file.
        closeDb();
        std::string aside, moveWhy;
        if (!mayReplace) return Opened::Refused;
        if (!setAside(dbPath_, setAsideAs, aside, moveWhy)) {
            why = dbPath_ + " (" + why + ") could not be moved aside: " + moveWhy;
            return Opened::Refused;
        }
        notice("analytics: " + dbPath_ +
               (std::strcmp(setAsideAs, "foreign") == 0 ? " belongs to another program (" : " was unreadable (") + why +
               "); moved it to " + aside + " and started a new event table");
        // The path is now free, so this creates a new database. Passing false limits it to one
        // move per call, with no endless recursion.
        return openDb(why, false);
    }
    // With WAL and synchronous=NORMAL a power cut may lose the latest commits but does not corrupt
    // the file. IF NOT EXISTS keeps the rows of an existing table.
    const int rc =
        exec(db_,
             "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
             "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, at_ms INTEGER NOT NULL);");
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        closeDb();
        return Opened::NotNow;
    }
    return Opened::Ok;
}

// Ours: nothing at all, or the events table of our shape and nothing else.
AnalyticsClient::Opened AnalyticsClient::checkSchema(std::string& why, const char*& setAsideAs) {
    sqlite3_stmt* st = nullptr;
    // SQLite reads the file lazily, so damage past the header can first show here, not at the
    // open.
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
    bool hasEvents = false;
    std::string other;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string t = type ? type : "", n = name ? name : "";
            // An INTEGER PRIMARY KEY needs no index of its own, so our file lists just this one
            // table.
            if (t == "table" && n == "events")
                hasEvents = true;
            else if (other.empty())
                other = t + " " + n;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        if (sqliteTransient(rc)) return Opened::NotNow;
        setAsideAs = "corrupt";
        // Ok with a label set: openDb() takes the file aside.
        return Opened::Ok;
    }
    if (!other.empty()) {
        why = "it holds " + other;
        setAsideAs = "foreign";
        return Opened::Ok;
    }
    // An empty database is accepted, and openDb() creates the table.
    if (!hasEvents) return Opened::Ok;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(events)", -1, &st, nullptr);
    int columns = 0;
    bool same = rc == SQLITE_OK;
    static const char* kColumns[] = {"id", "name", "at_ms"};
    while (same && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        // Column 1 of the result is the name and column 5 the place in the primary key: 1 for id,
        // 0 for the others. A fourth column fails at columns < 3, before kColumns is read past its
        // end.
        same = columns < 3 && name && std::strcmp(name, kColumns[columns]) == 0 &&
               sqlite3_column_int(st, 5) == (columns == 0 ? 1 : 0);
        ++columns;
    }
    sqlite3_finalize(st);
    if (same && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return sqliteTransient(rc) ? Opened::NotNow : Opened::Refused;
    }
    // The count catches a table with too few columns, such as id and name alone, where each row
    // matched.
    if (!same || columns != 3) {
        why = "its events table is not (id PRIMARY KEY, name, at_ms)";
        setAsideAs = "foreign";
    }
    return Opened::Ok;
}

void AnalyticsClient::writeUnsaved() {
    if (refused_ || dbPath_.empty() || unsaved_.empty()) return;
    std::string why;
    // The handle is missing after a failed open or a dropped connection, so each write is also a
    // fresh try at opening.
    if (!db_) {
        Opened r = openDb(why, true);
        if (r == Opened::Refused) {
            refused_ = true;
            notice("analytics: events are not being saved: " + why + "; the game plays on without them");
            return;
        }
        if (r == Opened::NotNow) return notSaved(why);
    }
    // One transaction for everything waiting; a lock held elsewhere fails it at once.
    int rc = exec(db_, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "INSERT INTO events(name, at_ms) VALUES(?, ?)", -1, &st, nullptr);
    // Rows are read but not removed here; they leave the queue only after COMMIT, so a failure
    // halfway keeps them all.
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
        sqlite3_bind_text(st, 1, it->name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, it->atMs);
        rc = sqlite3_step(st);
        // A finished insert returns SQLITE_DONE; turning it into OK keeps the loop going. The
        // reset then lets the statement be bound again.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        // Copied before the ROLLBACK, which would replace the message.
        why = sqlite3_errmsg(db_);
        // Autocommit is already back on when BEGIN failed or SQLite rolled back by itself, and
        // then there is nothing to undo.
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        // Anything but a lock: look at the file afresh next time (it may have been replaced).
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) closeDb();
        return notSaved(why);
    }
    unsaved_.clear();
    droppedSaid_ = false;
    if (unsavedSaid_) notice("analytics: events are being saved to " + dbPath_ + " again");
    unsavedSaid_ = false;
}

void AnalyticsClient::notSaved(const std::string& why) {
    // One notice per spell of failures; a successful write or closeStore() clears the flag.
    if (unsavedSaid_) return;
    unsavedSaid_ = true;
    notice("analytics: events are not being saved to " + dbPath_ + " (" + why + "); up to " +
           std::to_string(kMaxUnsaved) + " wait for the next try");
}

void AnalyticsClient::closeDb() {
    // Statements must be finalised before this, because sqlite3_close refuses while one is open.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void AnalyticsClient::notice(std::string line) {
    std::lock_guard<std::mutex> lock(noticesMutex_);
    notices_.push_back(std::move(line));
}

void AnalyticsClient::relayNotices() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(noticesMutex_);
        // Swapped out under the lock and logged after it, so the worker is not held up by logging.
        lines.swap(notices_);
    }
    for (auto& l : lines) Log::warning(l);
}

}  // namespace rs
