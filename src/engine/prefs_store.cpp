#include "engine/prefs_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/set_aside.h"
#include "engine/sqlite_transient.h"
#include "engine/own_file.h"

namespace rs {
namespace fs = std::filesystem;

namespace {

// Type codes as stored in the file; never renumber.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

constexpr const char* kCreateSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

int typeCode(PrefValue::Type t) {
    switch (t) {
        case PrefValue::Type::Int: return kInt;
        case PrefValue::Type::Float: return kFloat;
        case PrefValue::Type::String: return kString;
    }
    return kInt;
}

bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case PrefValue::Type::Int: return a.i == b.i;
        // Bitwise, so 0.0 -> -0.0 still counts as a change.
        case PrefValue::Type::Float: return std::bit_cast<std::uint32_t>(a.f) == std::bit_cast<std::uint32_t>(b.f);
        case PrefValue::Type::String: return a.s == b.s;
    }
    return false;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isMemoryPath(const std::string& p) { return p == ":memory:" || p.empty(); }

bool headerLooksRight(const std::string& file, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return true;  // absent: a new store; others fail at open
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return true;
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return true;  // unreadable: the open reports it
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0) return true;
    why = "not a database file (" + std::to_string(size) + " bytes without the SQLite header)";
    return false;
}

std::string immutableUri(const std::string& file) {
    std::string uri = "file:";
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    for (char c : (ec ? fs::path(file) : full).string()) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20 || ch >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            uri += buf;
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return uri + "?immutable=1";
}

std::string errorOf(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs a fixed statement to the end. `first` receives the first column of the first row.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool gotRow = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && !gotRow) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
        gotRow = true;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The pages the WAL beside a store may hold: every frame of its current generation (the salts of
// its header), committed or not; never fewer than SQLite reads from it. None when there is no WAL,
// nothing when it is there but cannot be read.
std::optional<std::set<std::uint32_t>> walPages(const std::string& wal) {
    std::set<std::uint32_t> pages;
    const int fd = ::open(wal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return pages;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    unsigned char head[32];
    if (::pread(fd, head, sizeof head, 0) == sizeof head) {
        const std::uint32_t magic = bigEndian32(head);
        const std::uint32_t pageSize = bigEndian32(head + 8);
        if ((magic | 1u) == 0x377f0683u && pageSize >= 512 && pageSize <= 65536 && std::has_single_bit(pageSize)) {
            const off_t frame = 24 + static_cast<off_t>(pageSize);
            for (off_t at = 32; at + frame <= st.st_size; at += frame) {
                unsigned char fh[24];
                if (::pread(fd, fh, sizeof fh, at) != sizeof fh || std::memcmp(fh + 8, head + 16, 8) != 0) break;
                pages.insert(bigEndian32(fh));
            }
        }
    }
    ::close(fd);
    return pages;
}

// SQLite reads the missing part of a page as zeros, and the integrity check does not look inside a
// long value's overflow pages: a file cut short within its last page passes it, the value's tail
// turned to NULs. Every page must be whole in the file or in the WAL beside it (a kill during a
// checkpoint leaves the file short of pages the WAL still holds). Empty when nothing is missing.
std::string missingPages(sqlite3* db, const std::string& file) {
    std::string count, size;
    if (run(db, "PRAGMA page_count", &count) != SQLITE_OK || run(db, "PRAGMA page_size", &size) != SQLITE_OK) return {};
    const long long pages = std::atoll(count.c_str());
    const long long pageSize = std::atoll(size.c_str());
    struct stat st {};
    if (pageSize <= 0 || ::stat(file.c_str(), &st) != 0) return {};
    const long long whole = st.st_size / pageSize;
    if (whole >= pages) return {};
    const auto inWal = walPages(file + "-wal");
    if (!inWal) return {};  // a WAL we cannot read may hold them: not enough to call the file damaged
    for (long long page = whole + 1; page <= pages; ++page)
        if (!inWal->count(static_cast<std::uint32_t>(page)))
            return "the file is " + std::to_string(pages * pageSize - st.st_size) + " bytes short of its " +
                   std::to_string(pages) + " pages";
    return {};
}

}  // namespace

PrefsStore::PrefsStore(const std::string& path) : path_(path) {
    try {
        open();
    } catch (...) {
        closeDb();
        values_.clear();
        try {
            Log::error("prefs: unexpected failure opening " + path_ + "; running on an in-memory store");
            openInMemory();
        } catch (...) {}
    }
}

PrefsStore::~PrefsStore() {
    try {
        if ((db_ || detached_) && !pending_.empty()) {
            retryDue_ = true;  // a last try for a store that lost its file
            // Quitting may wait a little for a lock; a frame may not.
            if (db_) sqlite3_busy_timeout(db_, 500);
            commit();
            if (!pending_.empty())
                Log::error("prefs: " + std::to_string(pending_.size()) + " change(s) to " + path_ +
                           " were lost on close");
        }
    } catch (...) {}
    closeDb();
    if (traceFd_ >= 0) ::close(traceFd_);
}

void PrefsStore::open() {
    std::string why;
    knowsFile_ = !exists(path_);
    Opened r = openAt(path_, why);
    if (r == Opened::Ok) {
        attached();
        return;
    }
    if (r == Opened::Bad || r == Opened::Foreign) {
        // Another program's database is kept under a name that says so, not called corrupt.
        const bool foreign = r == Opened::Foreign;
        std::string aside, moveWhy;
        if (setAside(path_, foreign ? "foreign" : "corrupt", aside, moveWhy)) {
            Log::error("prefs: store " + path_ + (foreign ? " belongs to another program (" : " was unreadable (") +
                       why + "); moved it to " + aside + " and started an empty store");
            knowsFile_ = true;
            r = openAt(path_, why);
            if (r == Opened::Ok) {
                attached();
                return;
            }
        } else {
            Log::error("prefs: store " + path_ + " was unreadable (" + why + ") and could not be moved aside (" +
                       moveWhy + ")");
        }
    }
    if (r == Opened::Unavailable && !isMemoryPath(path_)) {
        // Read-only, full, locked or a folder that is not there: play on what could be read and
        // try the file again when something changes.
        readWhatCan();
        detach(why);
        return;
    }
    Log::error("prefs: cannot use " + path_ + " (" + why +
               "); running on an in-memory store, changes will not be saved");
    openInMemory();
}

void PrefsStore::openInMemory() {
    values_.clear();
    pending_.clear();
    std::string why;
    if (openAt(":memory:", why) != Opened::Ok)
        Log::error("prefs: even the in-memory store failed (" + why + "); preferences live in memory only");
}

void PrefsStore::readWhatCan() {
    if (knowsFile_) return;  // read already, or there is no file
    std::string why;
    openAt(path_, why, true);
    closeDb();
}

PrefsStore::Opened PrefsStore::openAt(const std::string& file, std::string& why, bool readOnly) {
    closeDb();
    // A link or device in the store's place is never written through, nor moved aside.
    if (!isMemoryPath(file) && !ownFileUsable(file, why)) return Opened::Unavailable;
    // SQLite takes a file shorter than its header for an empty database and writes over it:
    // anything non-empty that does not start with the header is not ours to reuse.
    if (!isMemoryPath(file) && !headerLooksRight(file, why)) return Opened::Bad;
    // A file we may not write is read as immutable: a normal read would leave -wal and -shm files
    // beside it with its read-only mode, and those would refuse writes once the file is writable.
    const bool writable = !readOnly && (isMemoryPath(file) || !exists(file) || ::access(file.c_str(), W_OK) == 0);
    if (!writable) {
        // Read as immutable, the file is seen without its WAL: with commits in it the values would
        // be stale, and written back over those commits once the file can be written again.
        const auto wal = walPages(file + "-wal");
        if (!wal || !wal->empty()) {
            why = "the file cannot be written, and its -wal holds changes that cannot be read without writing";
            return Opened::Unavailable;
        }
    }
    int rc = writable ? sqlite3_open_v2(file.c_str(), &db_,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr)
                      : sqlite3_open_v2(immutableUri(file).c_str(), &db_,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        closeDb();
        if (sqliteTransient(rc) || !exists(file)) return Opened::Unavailable;
        return Opened::Bad;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Until the file passes its checks, closing must leave it and its -wal exactly as found,
    // so a rejected file is moved aside intact.
    setKeepOnClose(true);

    auto fail = [&](int code, const std::string& what) {
        why = what;
        closeDb();
        return sqliteTransient(code) ? Opened::Unavailable : Opened::Bad;
    };

    // A read-only file is still read, so the game plays on what it holds; it is never written.
    const bool unwritable = sqlite3_db_readonly(db_, "main") == 1;

    // The full check: a file cut short can pass quick_check with an index that no longer
    // matches its table, and every later write would add to the damage. The store is small.
    std::string check;
    rc = run(db_, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) return fail(rc, errorOf(db_, rc));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
    if (!isMemoryPath(file)) {
        const std::string missing = missingPages(db_, file);
        if (!missing.empty()) return fail(SQLITE_CORRUPT, missing);
    }

    Opened schema = checkSchema(why);
    if (schema != Opened::Ok) {
        closeDb();
        return schema;
    }

    if (unwritable) {
        Opened loaded = load(why);
        closeDb();
        if (loaded != Opened::Ok) return loaded;
        knowsFile_ = true;
        if (!readOnly) why = "the file is read-only";
        return Opened::Unavailable;
    }

    std::string mode;
    rc = run(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, errorOf(db_, rc));
    if (mode != "wal" && !isMemoryPath(file))
        Log::warning("prefs: " + file + " runs in journal mode '" + mode + "', not WAL; commits will be slower");
    // WAL + NORMAL: a commit survives a crash of the game without an fsync per frame.
    rc = run(db_, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(rc, errorOf(db_, rc));

    const struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&upsert_, kUpsertSql}, {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"}};
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "unexpected schema: " + errorOf(db_, rc));
    }

    Opened loaded = load(why);
    if (loaded != Opened::Ok) {
        closeDb();
        return loaded;
    }
    // Per-frame commits must not stall on a lock; a busy commit is retried next frame.
    sqlite3_busy_timeout(db_, 0);
    setKeepOnClose(false);
    knowsFile_ = true;
    return Opened::Ok;
}

PrefsStore::Opened PrefsStore::checkSchema(std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    int columns = 0;
    bool ok = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* raw = sqlite3_column_text(st, 1);
        const std::string name = raw ? reinterpret_cast<const char*>(raw) : "";
        const int pk = sqlite3_column_int(st, 5);
        const char* expected = columns == 0 ? "key" : columns == 1 ? "type" : columns == 2 ? "value" : "";
        if (name != expected || pk != (columns == 0 ? 1 : 0)) ok = false;
        ++columns;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    if (columns > 0) {
        if (ok && columns == 3) return Opened::Ok;
        why = "unexpected schema: table prefs does not have columns (key PRIMARY KEY, type, value)";
        return Opened::Foreign;
    }

    // No prefs table: only an empty database is ours to set up.
    std::string count;
    rc = run(db_, "SELECT count(*) FROM sqlite_master", &count);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    if (count != "0") {
        why = "unexpected schema: no prefs table";
        return Opened::Foreign;
    }
    rc = run(db_, kCreateSql);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    return Opened::Ok;
}

PrefsStore::Opened PrefsStore::load(std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    std::map<std::string, PrefValue> loaded;
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
            ++skipped;
            continue;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        const sqlite3_int64 code = sqlite3_column_int64(st, 1);
        const int valueType = sqlite3_column_type(st, 2);
        PrefValue v;
        bool good = false;
        if (code == kInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_column_int64(st, 2);
            good = n >= INT_MIN && n <= INT_MAX;
            v.type = PrefValue::Type::Int;
            v.i = good ? static_cast<int>(n) : 0;
        } else if (code == kFloat && valueType == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, 2);
            // Out-of-range doubles would be undefined to narrow.
            good = std::isinf(d) || (std::isfinite(d) && std::fabs(d) <= FLT_MAX);
            v.type = PrefValue::Type::Float;
            v.f = good ? static_cast<float>(d) : 0.f;
        } else if (code == kString && valueType == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            v.type = PrefValue::Type::String;
            v.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            good = true;
        }
        if (good)
            loaded.insert_or_assign(std::move(key), std::move(v));
        else
            ++skipped;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = "reading rows: " + errorOf(db_, rc);
        return sqliteTransient(rc) ? Opened::Unavailable : Opened::Bad;
    }
    if (skipped > 0)
        Log::warning("prefs: skipped " + std::to_string(skipped) + " unreadable row(s) in " + path_ +
                     " (bad key, type code or value)");
    values_ = std::move(loaded);
    pending_.clear();
    return Opened::Ok;
}

void PrefsStore::setKeepOnClose(bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

void PrefsStore::closeDb() {
    for (sqlite3_stmt** st : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefsStore::defaultPath() {
    try {
        fs::path base;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Relative values are invalid for XDG and are ignored.
        if (xdg && xdg[0] == '/') {
            base = xdg;
        } else {
            const char* env = std::getenv("HOME");
            std::string home = env ? env : "";
            if (home.empty()) {
                if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
            }
            if (home.empty()) {
                Log::warning("prefs: no home folder; preferences will not be saved");
                return ":memory:";
            }
            base = fs::path(home) / ".local" / "share";
        }
        const fs::path dir = base / "ringshot";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) Log::warning("prefs: cannot create " + dir.string() + ": " + ec.message());
        return (dir / "prefs.db").string();
    } catch (...) {
        return ":memory:";
    }
}

int PrefsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefValue::Type::Int ? it->second.i : 0;
}

float PrefsStore::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefValue::Type::Float ? it->second.f : 0.f;
}

std::string PrefsStore::getString(const std::string& key) const {
    try {
        auto it = values_.find(key);
        if (it != values_.end() && it->second.type == PrefValue::Type::String) return it->second.s;
    } catch (...) {}
    return {};
}

void PrefsStore::put(const std::string& key, PrefValue v) {
    try {
        auto it = values_.find(key);
        if (it != values_.end() && sameValue(it->second, v)) return;
        // Pending first: a key pending without a value is skipped by the commit, the reverse would be lost.
        pending_.insert(key);
        values_.insert_or_assign(key, std::move(v));
        retryDue_ = true;
    } catch (...) {
        try {
            Log::error("prefs: out of memory setting " + key);
        } catch (...) {}
    }
}

void PrefsStore::setInt(const std::string& key, int v) {
    PrefValue p;
    p.type = PrefValue::Type::Int;
    p.i = v;
    put(key, std::move(p));
}

void PrefsStore::setFloat(const std::string& key, float v) {
    if (std::isnan(v)) {
        // SQLite stores NaN as NULL, which would not load back.
        try {
            Log::warnOnce("prefs-nan:" + key, "prefs: refused NaN for " + key);
        } catch (...) {}
        return;
    }
    PrefValue p;
    p.type = PrefValue::Type::Float;
    p.f = v;
    put(key, std::move(p));
}

void PrefsStore::setString(const std::string& key, const std::string& v) {
    try {
        PrefValue p;
        p.type = PrefValue::Type::String;
        p.s = v;
        put(key, std::move(p));
    } catch (...) {}
}

bool PrefsStore::hasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

bool PrefsStore::dirty() const { return !pending_.empty(); }

const std::map<std::string, PrefValue>& PrefsStore::all() const { return values_; }

const std::string& PrefsStore::path() const { return path_; }

void PrefsStore::commit() {
    if (pending_.empty()) return;
    try {
        if (detached_) {
            // Once per change, not once per frame: opening a file is not free.
            if (!retryDue_) return;
            retryDue_ = false;
            if (!reattach()) return;
        } else if (!db_) {
            // Nothing to write to; the loss was logged when the store opened.
            pending_.clear();
            return;
        } else if (fileGone()) {
            // Writes to a deleted file succeed and vanish with it.
            detach("the file or its folder was removed");
            if (!reattach()) return;
        }
        if (traceFd_ >= 0) traceCommit();
        std::string why;
        const int rc = writePending(why);
        if (rc == SQLITE_OK) {
            pending_.clear();
            if (failing_ || unsavedSaid_) Log::info("prefs: saving to " + path_ + " again");
            failing_ = false;
            unsavedSaid_ = false;
            return;
        }
        if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) {
            // This connection will not write again (it could only read the -shm, say): the next
            // change opens the file anew.
            detach(why);
            return;
        }
        // Once per failing streak: this runs every frame.
        if (!failing_ && !unsavedSaid_)
            Log::error("prefs: commit to " + path_ + " failed (" + why + "); progress is not being saved, keeping " +
                       std::to_string(pending_.size()) + " change(s) for the next commit");
        failing_ = true;
        unsavedSaid_ = true;
    } catch (...) {
        rollback();
    }
}

void PrefsStore::detach(const std::string& why) {
    closeDb();
    detached_ = true;
    retryDue_ = false;
    if (unsavedSaid_) return;
    unsavedSaid_ = true;
    Log::error(
        "prefs: cannot write " + path_ + " (" + why +
        "); running on an in-memory store, progress is not being saved; the file is tried again on the next change");
}

bool PrefsStore::reattach() {
    std::map<std::string, PrefValue> memory = values_;
    std::set<std::string> changed = pending_;
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // the data folder is ours
    const bool existed = exists(path_);
    const bool knew = knowsFile_;
    std::string why;
    if (openAt(path_, why) != Opened::Ok) {
        closeDb();
        values_ = std::move(memory);
        pending_ = std::move(changed);
        knowsFile_ = knew;
        return false;
    }
    knowsFile_ = knew;
    // openAt read the file into values_. When memory started from the file (or there was none),
    // memory is the truth and all of it is written, so a recreated file gets everything back;
    // otherwise the file was never read and its values win over the game's first-start ones.
    std::map<std::string, PrefValue> file = std::move(values_);
    const bool memoryWins = knowsFile_ || !existed;
    values_ = memoryWins ? memory : file;
    pending_.clear();
    for (auto& [key, value] : memory) {
        if (!memoryWins && file.count(key)) continue;
        values_.insert_or_assign(key, value);
        pending_.insert(key);
    }
    knowsFile_ = true;
    detached_ = false;
    attached();
    return true;
}

void PrefsStore::attached() {
    struct stat st {};
    if (!isMemoryPath(path_) && ::lstat(path_.c_str(), &st) == 0) {
        fileDev_ = static_cast<std::uint64_t>(st.st_dev);
        fileIno_ = static_cast<std::uint64_t>(st.st_ino);
    }
}

bool PrefsStore::fileGone() const {
    if (isMemoryPath(path_)) return false;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return true;  // a link put in its place is not the file
    return static_cast<std::uint64_t>(st.st_dev) != fileDev_ || static_cast<std::uint64_t>(st.st_ino) != fileIno_;
}

int PrefsStore::writePending(std::string& why) {
    int rc = sqlite3_step(begin_);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) return rc;

    for (const std::string& key : pending_) {
        auto it = values_.find(key);
        if (it == values_.end()) continue;
        const PrefValue& v = it->second;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, typeCode(v.type));
        switch (v.type) {
            case PrefValue::Type::Int: sqlite3_bind_int(upsert_, 3, v.i); break;
            case PrefValue::Type::Float: sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f)); break;
            case PrefValue::Type::String:
                sqlite3_bind_text(upsert_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
                break;
        }
        rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) {
            rollback();
            return rc;
        }
    }

    rc = sqlite3_step(commit_);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) {
        rollback();
        return rc;
    }
    return SQLITE_OK;
}

void PrefsStore::setCommitTrace(const std::string& file) {
    if (traceFd_ >= 0) ::close(traceFd_);
    traceFd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (traceFd_ < 0) Log::error("prefs: cannot open the commit trace " + file + ": " + std::strerror(errno));
}

void PrefsStore::traceCommit() {
    nlohmann::json values = nlohmann::json::object();
    for (const std::string& key : pending_) {
        auto it = values_.find(key);
        if (it == values_.end()) continue;
        const PrefValue& v = it->second;
        switch (v.type) {
            case PrefValue::Type::Int: values[key] = {kInt, v.i}; break;
            case PrefValue::Type::Float: values[key] = {kFloat, v.f}; break;
            case PrefValue::Type::String: values[key] = {kString, v.s}; break;
        }
    }
    // One write per line: a kill leaves a line whole or cut short, never two lines mixed.
    const std::string line = nlohmann::json{{"commit", ++traceCommits_}, {"values", std::move(values)}}.dump(
                                 -1, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";
    if (::write(traceFd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        Log::warnOnce("prefs-trace", "prefs: the commit trace could not be written");
}

void PrefsStore::rollback() {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
}

}  // namespace rs
