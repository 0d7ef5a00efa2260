/*
 * Finds a free name, renames the main file to it, then gives each side file the matching name. If
 * the main file cannot be moved, the side files stay untouched; a side file that cannot be moved
 * is deleted instead.
 */
#include "engine/set_aside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace rs {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Whatever is there, a dangling link too.
bool present(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tmv);
    return buf;
}

bool taken(const std::string& name) {
    if (present(name)) return true;
    for (const char* s : kSideFiles)
        if (present(name + s)) return true;
    return false;
}
}  // namespace

bool setAside(const std::string& file, const char* kind, std::string& aside, std::string& why) {
    const std::string base = file + "." + kind + "-" + timestamp();
    aside = base;
    // Two moves within one second share a timestamp, so the tries go on with base-1, base-2 and so
    // on. A leftover side file alone also makes a name taken, since rename would replace it
    // silently.
    for (int n = 1; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : kSideFiles) {
        const std::string side = file + suffix;
        if (!present(side)) continue;
        fs::rename(side, aside + suffix, ec);
        if (!ec) continue;
        // A stale journal left beside the fresh file would be replayed into it.
        std::error_code rmEc;
        fs::remove(side, rmEc);
        if (rmEc) {
            why = "cannot remove " + side + ": " + rmEc.message();
            return false;
        }
    }
    return true;
}

}  // namespace rs
