// SQLite answers that say nothing about a file's content: try again later, never set the file aside.
#pragma once
#include <sqlite3.h>

namespace rs {

inline bool sqliteTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_PERM:
        // The file or one beside it (-wal, -shm) cannot be opened: a mode, an owner, a folder or a
        // link in the way.
        case SQLITE_CANTOPEN: return true;
        default: return false;
    }
}

}  // namespace rs
