#include "platform/analytics_client.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>

#include "engine/log.h"
#include "platform/worker.h"

namespace rs {

namespace {
const char* kReservedPrefixes[] = {"firebase_", "google_", "ga_"};

long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

AnalyticsClient::AnalyticsClient() : worker_(std::make_unique<Worker>("analytics")) {}

AnalyticsClient::~AnalyticsClient() { closeStore(); }

AnalyticsClient& AnalyticsClient::get() {
    static AnalyticsClient c;
    return c;
}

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
    for (const char* p : kReservedPrefixes)
        if (name.rfind(p, 0) == 0) return fail("it starts with a reserved prefix");
    return true;
}

void AnalyticsClient::logEvent(const std::string& name) {
    std::string why;
    if (!validName(name, &why) && warned_.insert(name).second)
        Log::warning("analytics: event name \"" + name + "\" breaks the naming rules: " + why);
    events_.push_back(name);
    if (storePath_.empty()) return;
    long long at = nowMillis();
    worker_->post([this, name, at] {
        if (!db_) return;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT INTO events(name, at_ms) VALUES(?, ?)", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, at);
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::lock_guard<std::mutex> lock(errorsMutex_);
                errors_.push_back(sqlite3_errmsg(db_));
            }
        }
        sqlite3_finalize(st);
    });
    // Errors from the writer are told on the frame thread.
    std::vector<std::string> errors;
    {
        std::lock_guard<std::mutex> lock(errorsMutex_);
        errors.swap(errors_);
    }
    for (auto& e : errors) Log::warnOnce("analytics-store:" + e, "analytics: cannot write the event table: " + e);
}

void AnalyticsClient::reset() {
    events_.clear();
    warned_.clear();
}

void AnalyticsClient::openStore(const std::string& path) {
    closeStore();
    if (path.empty() || path == ":memory:") return;
    storePath_ = path;
    std::string error;
    worker_->runAndWait([this, path, &error] {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            error = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, 2000);
        const char* schema =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, at_ms INTEGER NOT NULL);";
        char* msg = nullptr;
        if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = msg ? msg : "cannot create the event table";
            sqlite3_free(msg);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    });
    if (!error.empty()) {
        Log::error("analytics: cannot open " + path + ": " + error + "; events are kept in memory only");
        storePath_.clear();
    }
}

void AnalyticsClient::flush() { worker_->drain(); }

void AnalyticsClient::closeStore() {
    if (!worker_) return;
    worker_->runAndWait([this] {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    });
    storePath_.clear();
}

}  // namespace rs
