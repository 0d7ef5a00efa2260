// Player preferences: a typed key/value map held in memory and saved to SQLite.
// Reads never touch the disk; commit() writes what changed since the last one in a single
// transaction, cheap enough to run at the end of any frame that changed something.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

struct PrefValue {
    enum class Type { Int, Float, String } type = Type::Int;
    int i = 0;
    float f = 0.f;
    std::string s;
};

class PrefsStore {
public:
    // ":memory:" keeps everything in memory (tests). A file that cannot be read (damaged, cut
    // short, another program's) is moved aside and replaced by an empty store. A file that cannot
    // be written now (read-only, full disk, a file-size limit, a -wal or -shm in the way, folder
    // gone) or is no regular file (a link, a device) leaves the store in memory, with what could be
    // read, until a change finds the file usable again.
    explicit PrefsStore(const std::string& path);
    // Commits what is pending, then closes.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // $XDG_DATA_HOME/ringshot/prefs.db, else $HOME/.local/share/ringshot/prefs.db; creates the folder.
    static std::string defaultPath();

    // Absent keys, and keys stored as another type, read as 0 / 0.0 / "".
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    // Memory only until commit(); a set replaces the key's type. Setting the value a key
    // already holds changes nothing. NaN cannot be saved and is refused with a warning.
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    bool hasKey(const std::string& key) const;
    bool dirty() const;
    // One transaction for everything changed since the last commit; no-op when clean.
    // On failure the error is logged and the changes stay pending for the next commit.
    void commit();
    const std::map<std::string, PrefValue>& all() const;
    // The path asked for, even when the store had to fall back to memory.
    const std::string& path() const;
    // Kill trials: before each commit, one JSON line of what it is about to write is appended here
    // ({"commit": N, "values": {key: [type, value]}}, type 0 int, 1 float, 2 string).
    void setCommitTrace(const std::string& file);

private:
    enum class Opened { Ok, Bad, Foreign, Unavailable };
    void open();
    // `readOnly` reads the file as it is on disk, WAL aside, and never writes it.
    Opened openAt(const std::string& file, std::string& why, bool readOnly = false);
    // The file cannot be opened for writing: the game plays on what it holds, if it can be read.
    void readWhatCan();
    Opened checkSchema(std::string& why);
    Opened load(std::string& why);
    void openInMemory();
    void put(const std::string& key, PrefValue v);
    // SQLITE_OK, or the code of the step that failed (the transaction rolled back).
    int writePending(std::string& why);
    void rollback();
    void setKeepOnClose(bool keep);
    void closeDb();
    // The file cannot be written now: play on in memory, say so once, try again on the next change.
    void detach(const std::string& why);
    bool reattach();
    void attached();  // remembers which file is open, to notice it being deleted or replaced
    bool fileGone() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> pending_;
    bool failing_ = false;      // a commit failed and no commit has succeeded since
    bool detached_ = false;     // a file path, but no file open: changes wait in memory
    bool retryDue_ = false;     // something changed since the file was last tried
    bool unsavedSaid_ = false;  // the player has been told progress is not being saved
    bool knowsFile_ = false;    // memory started from the file's content (or there was no file)
    std::uint64_t fileDev_ = 0, fileIno_ = 0;
    int traceFd_ = -1;
    long traceCommits_ = 0;
    void traceCommit();
};

}  // namespace rs
