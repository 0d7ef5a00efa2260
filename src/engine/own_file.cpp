/*
 * Looks at a path once, without opening or changing anything there, and either accepts it or puts
 * the reason for refusal in the caller's string.
 */
#include "engine/own_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace rs {

bool ownFileUsable(const std::string& path, std::string& why) {
    struct stat st {};
    // lstat describes a link itself, not its target, so even a link to a regular file fails the
    // S_ISREG test below.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // a new file; a missing folder is the open's to report
        why = path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    const char* what = S_ISLNK(st.st_mode)    ? "a symbolic link"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "not a regular file";
    why = path + " is " + what + ", not a regular file";
    return false;
}

}  // namespace rs
