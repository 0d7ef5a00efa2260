// The game's own files (the store and what sits beside it) live at their own path as regular files.
// A symbolic link, device, FIFO, socket or folder planted there is refused, so the game never
// writes through it to a file elsewhere.
#pragma once
#include <string>

namespace rs {

// True when nothing is at `path` or a regular file is; the final name is not followed. Otherwise
// false, with what is there in `why`. Open it after this without following a final symlink
// (O_NOFOLLOW, SQLITE_OPEN_NOFOLLOW), so a link planted in between is refused too.
bool ownFileUsable(const std::string& path, std::string& why);

}  // namespace rs
