/*
 * Starts the handler program for links that pass the scheme check and remembers the process ids
 * until the children are collected. Each open() first reaps those that have finished; the
 * destructor reaps once and does not wait for the rest.
 */
#include "client/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace rs::client {

LinkOpener::LinkOpener(std::string program) : program_(std::move(program)) {}

LinkOpener::~LinkOpener() { reap(); }

bool LinkOpener::acceptable(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The web, and the app store's own scheme (the store links of the menu and the cross-promotion).
    bool known = false;
    for (const char* scheme : {"https://", "http://", "market://"}) known = known || lower.rfind(scheme, 0) == 0;
    if (!known) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool LinkOpener::open(const std::string& url) {
    reap();
    if (!acceptable(url)) {
        Log::warning("link not opened (only http, https and market links go to the desktop): " + url);
        return false;
    }
    // argv takes writable char pointers, hence the local copies.
    std::string program = program_, link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        Log::warning("cannot start " + program_ + " to open " + url + ": " + std::strerror(rc));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void LinkOpener::reap() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child still runs, which keeps its id; ECHILD means there is
        // nothing left to collect.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void LinkOpener::waitAll() {
    for (pid_t pid : running_) {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    running_.clear();
}

}  // namespace rs::client
