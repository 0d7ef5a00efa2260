// Files of the game's own that it will not use as they are (another program's database, a damaged
// one) are kept under a name that says why, with their side files, and never written over.
#pragma once
#include <string>

namespace rs {

// Renames `file` and its -wal, -shm and -journal to one fresh `<file>.<kind>-YYYYMMDD-HHMMSS[-n]`
// name. False, with `why`, when the file could not be moved or a stale side file could not go.
bool setAside(const std::string& file, const char* kind, std::string& aside, std::string& why);

}  // namespace rs
