// Simulated analytics service: keeps every event in order, checks names as the vendor would, and
// writes each event with its time to a local SQLite table (on its own thread) so that the
// funnel can be read back.
#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace rs {

class Worker;

class AnalyticsClient {
public:
    static AnalyticsClient& get();
    ~AnalyticsClient();

    void logEvent(const std::string& name);
    const std::vector<std::string>& events() const { return events_; }
    // A new run: the in-memory list starts again (the table keeps what was written).
    void reset();

    // Events from now on also go to this SQLite file; empty or ":memory:" keeps them in memory only.
    void openStore(const std::string& path);
    // Waits until every event so far is in the table.
    void flush();
    const std::string& storePath() const { return storePath_; }

    // At most 40 characters; letters, digits and underscores; a letter first; no reserved prefix.
    static bool validName(const std::string& name, std::string* why = nullptr);

private:
    AnalyticsClient();
    void closeStore();

    std::vector<std::string> events_;
    std::set<std::string> warned_;
    std::string storePath_;
    std::unique_ptr<Worker> worker_;
    // Only the worker touches the connection and the error list's writer side.
    ::sqlite3* db_ = nullptr;
    std::mutex errorsMutex_;
    std::vector<std::string> errors_;
};

}  // namespace rs
