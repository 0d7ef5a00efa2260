// Simulated analytics service: keeps every event in order, checks names as the vendor would, and
// writes each event with its time to a local SQLite table (on its own thread) so that the
// funnel can be read back. The table never holds up a frame or the exit: an event that cannot be
// written now (the file locked by another program, a full disk) waits in a bounded queue for the
// next try, and the log says once that events are not being saved, and why.
#pragma once
#include <cstddef>
#include <deque>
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

    // Events waiting for the table beyond this many drop the oldest.
    static constexpr std::size_t kMaxUnsaved = 10000;

    void logEvent(const std::string& name);
    const std::vector<std::string>& events() const { return events_; }
    // A new run: the in-memory list starts again (the table keeps what was written).
    void reset();

    // Events from now on also go to this SQLite file; empty or ":memory:" keeps them in memory only.
    // A symbolic link, a file that is not a regular file, or one with such side files is refused for
    // the run; another program's database, or a damaged one, is set aside and a new table started.
    void openStore(const std::string& path);
    // Waits until every event so far has been tried: written, or kept for the next try.
    void flush();
    // Events not in the table yet, kept for the next try.
    std::size_t unsavedCount();
    const std::string& storePath() const { return storePath_; }

    // At most 40 characters; letters, digits and underscores; a letter first; no reserved prefix.
    static bool validName(const std::string& name, std::string* why = nullptr);

private:
    enum class Opened { Ok, NotNow, Refused };
    struct Unsaved {
        std::string name;
        long long atMs;
    };

    AnalyticsClient();
    void closeStore();
    // The worker's side: only it touches these.
    Opened openDb(std::string& why, bool mayReplace);
    Opened checkSchema(std::string& why, const char*& setAsideAs);
    void writeUnsaved();
    void notSaved(const std::string& why);
    void closeDb();
    void notice(std::string line);
    // The frame thread tells what the worker noticed (the log is the frame thread's).
    void relayNotices();

    std::vector<std::string> events_;
    std::set<std::string> warned_;
    std::string storePath_;
    std::unique_ptr<Worker> worker_;

    ::sqlite3* db_ = nullptr;
    std::string dbPath_;
    std::deque<Unsaved> unsaved_;
    bool refused_ = false;      // the file is not ours to write: no more tries this run
    bool unsavedSaid_ = false;  // the log has said events are not being saved
    bool droppedSaid_ = false;

    std::mutex noticesMutex_;
    std::vector<std::string> notices_;
};

}  // namespace rs
